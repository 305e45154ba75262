// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SheetCommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "core/graphic/picture_names.h"
#include "core/utf8_input.h"
#include "platform/Dialogs.h"
#include "platform/PictureSource.h"
#include "platform/SignSheet.h"

namespace lettrix {
namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "lettrix: %s\n", message.toLocal8Bit().constData());
    return 2;
}

}  // namespace

int RunSheetCommand(const CommandLine& options, int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::SetPictureSource(
        platform::FindPictureSource(options.pictureFolder, QCoreApplication::applicationDirPath()));

    QFile input;
    const bool fromFile = !options.sheetInput.isEmpty();
    if (fromFile) input.setFileName(options.sheetInput);
    if (fromFile ? !input.open(QIODevice::ReadOnly) : !input.open(stdin, QIODevice::ReadOnly))
        return Fail(QStringLiteral("Datei %1 kann nicht gelesen werden: %2")
                        .arg(fromFile ? options.sheetInput : QStringLiteral("(Standardeingabe)"), input.errorString()));
    const QByteArray bytes = input.readAll();
    // The text as the input pane would hold it, taken as the working text.
    Text text = DecodeUtf8Input(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // The line break a file or `echo` ends with is no character of the
    // message (no picture shows a line break).
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();

    platform::SheetSettings settings;
    settings.options.labels = options.sheetLabels;
    settings.options.key = options.sheetKey;
    settings.options.title = options.sheetTitleGiven;
    settings.title = options.sheetTitle;
    try {
        platform::SignSheet(options.sheetFamily, text, settings).write(options.sheetOutput);
    } catch (const platform::Error& e) {
        return Fail(e.message());
    }
    return 0;
}

}  // namespace lettrix
