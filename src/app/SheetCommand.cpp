// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SheetCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <new>

#include "core/cp1252.h"
#include "core/file_writer.h"
#include "core/graphic/picture_names.h"
#include "core/messages.h"
#include "core/utf8_input.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/PictureSource.h"
#include "platform/SignSheet.h"

namespace lettrix {
namespace {

int Fail(const QString& message, int code = 2) {
    std::fprintf(stderr, "lettrix: %s\n", message.toLocal8Bit().constData());
    return code;
}

// Qt's own lines (in English, about its painters and paths) are no message
// for the user: the command says in one line what failed.
void QuietQt(QtMsgType, const QMessageLogContext&, const QString&) {}

// What follows the characters a sheet shows is read only to see whether it
// is more than line breaks, and only this far.
constexpr std::size_t kLookAhead = std::size_t{1} << 16;

struct SheetText {
    Text text;
    int error = 0;  // errno of a failed read
};

// The text of the sheet from the file descriptor: converted from UTF-8 as
// the input pane takes it, and read only as far as the sheet's characters
// go. The line breaks a file or `echo` ends with are no characters of the
// message (no picture shows a line break), so after the sheet's characters
// the input is looked at a little further: when nothing but line breaks
// follows to its end, those at the end of the sheet's characters go too.
SheetText ReadSheetText(int fd) {
    constexpr std::size_t limit = kPictureCellCount;
    SheetText result;
    Utf8InputDecoder decoder;
    Text piece;
    char buffer[4096];
    std::size_t beyond = 0;  // bytes read after the limit was reached
    bool moreText = false;   // a character other than a line break follows
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = errno;
            return result;
        }
        piece.clear();
        if (n == 0)
            decoder.Finish(piece);
        else
            decoder.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), piece);
        std::size_t take = std::min(piece.size(), limit - result.text.size());
        result.text.append(piece, 0, take);
        for (std::size_t i = take; i < piece.size() && !moreText; ++i) moreText = piece[i] != '\r' && piece[i] != '\n';
        if (result.text.size() == limit) beyond += static_cast<std::size_t>(n);
        if (n == 0 || moreText || beyond > kLookAhead) break;
    }
    if (!moreText && beyond <= kLookAhead)
        while (!result.text.empty() && (result.text.back() == '\n' || result.text.back() == '\r'))
            result.text.pop_back();
    return result;
}

}  // namespace

int RunSheetCommand(const CommandLine& options, int& argc, char** argv) {
    // The text comes first, before Qt opens any file: with standard input
    // closed, descriptor 0 would else be the next file Qt opens.
    const bool fromFile = !options.sheetInput.isEmpty();
    const QString inputName = fromFile ? QStringLiteral("Datei \u201E%1\u201C").arg(options.sheetInput)
                                       : QStringLiteral("Die Standardeingabe");
    int fd = 0;
    if (fromFile) {
        fd = ::open(QFile::encodeName(options.sheetInput).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            return Fail(QStringLiteral("%1 kann nicht gelesen werden: %2")
                            .arg(inputName, platform::ToQString(FileErrorReason(error))));
        }
    }
    SheetText input;
    try {
        input = ReadSheetText(fd);
    } catch (const std::bad_alloc&) {
        input.error = ENOMEM;
    }
    if (fromFile) ::close(fd);
    if (input.error != 0)
        return Fail(QStringLiteral("%1 kann nicht gelesen werden: %2")
                        .arg(inputName, platform::ToQString(FileErrorReason(input.error))));
    if (input.text.empty() && !options.sheetKey)
        return Fail(platform::ToQString(messages::kEmptyInput) +
                        QStringLiteral(" Es wird kein Bogen geschrieben (nur der Schl\u00FCssel: --key)."),
                    1);

    qInstallMessageHandler(QuietQt);
    try {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        platform::SetPictureSource(
            platform::FindPictureSource(options.pictureFolder, QCoreApplication::applicationDirPath()));
        platform::SheetSettings settings;
        settings.options.labels = options.sheetLabels;
        settings.options.key = options.sheetKey;
        settings.options.title = options.sheetTitleGiven;
        settings.title = options.sheetTitle;
        platform::SignSheet(options.sheetFamily, input.text, settings).write(options.sheetOutput);
    } catch (const platform::Error& e) {
        return Fail(e.message());
    } catch (const std::bad_alloc&) {
        return Fail(QStringLiteral("nicht genug Speicher; keine Datei geschrieben"));
    }
    return 0;
}

}  // namespace lettrix
