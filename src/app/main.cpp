// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: the options, Qt's texts in German, the program icon and
// the picture folder; then the main window, the hidden graphic code window,
// and the event loop until the main window closes.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Form1.h"
#include "app/SheetCommand.h"
#include "app/WorkingState.h"
#include "graphic/Form2.h"
#include "platform/Controls.h"
#include "platform/PictureSource.h"
#include "platform/ProgramIcon.h"
#include "platform/Translations.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const lettrix::CommandLine options = lettrix::ParseCommandLine(arguments);
    switch (options.action) {
        case lettrix::CommandLine::Action::Help:
            std::fputs(lettrix::HelpText().toLocal8Bit().constData(), stdout);
            return 0;
        case lettrix::CommandLine::Action::Version:
            std::printf("%s\n", lettrix::VersionText().toLocal8Bit().constData());
            return 0;
        case lettrix::CommandLine::Action::Error:
            std::fprintf(stderr, "lettrix: %s\n\u201Elettrix --help\u201C zeigt die Optionen.\n",
                         options.error.toLocal8Bit().constData());
            return 2;
        case lettrix::CommandLine::Action::Sheet: return lettrix::RunSheetCommand(options, argc, argv);
        case lettrix::CommandLine::Action::Run: break;
    }

    platform::Application app(argc, argv);
    platform::InstallGermanTranslations(app);
    QApplication::setWindowIcon(platform::ProgramIcon());
    platform::SetPictureSource(
        platform::FindPictureSource(options.pictureFolder, QCoreApplication::applicationDirPath()));
    lettrix::WorkingState state;
    TForm1 form1(state);
    TForm2 form2(state);
    form1.setForm2(&form2);
    form1.show();
    return app.exec();
}
