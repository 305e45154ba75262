// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: the options, Qt's texts in German, the program icon and
// the picture folder; then the main window, the hidden graphic code window,
// and the event loop until the main window closes.
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "app/CommandLine.h"
#include "app/Form1.h"
#include "core/file_writer.h"
#include "core/temporary_files.h"
#include "core/text_file.h"
#include "core/working_state.h"
#include "graphic/Form2.h"
#include "platform/Application.h"
#include "platform/Encoding.h"
#include "platform/PictureSource.h"
#include "platform/ProgramIcon.h"
#include "platform/Translations.h"
#include "sheets/SheetCommand.h"

namespace {

// Writes the help or the version to standard output, checking the write as
// any careful tool does: exit 2 with the reason when it fails (a full disk,
// a closed pipe).
int PrintText(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
            static_cast<std::size_t>(bytes.size()) &&
        std::fflush(stdout) == 0)
        return 0;
    const int error = errno;
    std::fprintf(stderr, "lettrix: Die Ausgabe kann nicht geschrieben werden: %s\n",
                 platform::ToQString(lettrix::FileErrorReason(error)).toLocal8Bit().constData());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        // A title typed in Windows-1252 (not UTF-8) keeps its characters, as
        // a text file in Windows-1252 does.
        const std::string_view argument(argv[i]);
        const bool title = argument.starts_with("--title=") || (i > 1 && std::string_view(argv[i - 1]) == "--title");
        if (title && !lettrix::IsValidUtf8(argument))
            arguments << platform::ToQString(lettrix::TextView(argument));
        else
            arguments << QString::fromLocal8Bit(argv[i]);
    }
    const lettrix::CommandLine options = lettrix::ParseCommandLine(arguments);
    switch (options.action) {
        case lettrix::CommandLine::Action::Help: return PrintText(lettrix::HelpText());
        case lettrix::CommandLine::Action::Version: return PrintText(lettrix::VersionText() + u'\n');
        case lettrix::CommandLine::Action::Error:
            std::fprintf(stderr, "lettrix: %s\n\u201Elettrix --help\u201C zeigt die Optionen.\n",
                         options.error.toLocal8Bit().constData());
            return 2;
        case lettrix::CommandLine::Action::Sheet:
            // Stopped by a signal, the sheet leaves no temporary page behind.
            lettrix::RemoveTemporariesOnSignals();
            return lettrix::RunSheetCommand(options, options.pictureFolder, argc, argv);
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
