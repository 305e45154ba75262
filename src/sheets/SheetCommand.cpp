// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetCommand.h"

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
#include "core/graphic/sheet_layout.h"
#include "core/graphic/sheet_text.h"
#include "core/text_file.h"
#include "core/utf8_input.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/PictureSource.h"
#include "sheets/SignSheet.h"

namespace lettrix {
namespace {

int Fail(const QString& message, int code = 2) {
    std::fprintf(stderr, "lettrix: %s\n", message.toLocal8Bit().constData());
    return code;
}

void Warn(const QString& message) { std::fprintf(stderr, "lettrix: Warnung: %s\n", message.toLocal8Bit().constData()); }

// Qt's own lines (in English, about its painters and paths) are no message
// for the user: the command says in one line what failed.
void QuietQt(QtMsgType, const QMessageLogContext&, const QString&) {}

struct SheetInput {
    explicit SheetInput(int f) : family(f), text(f, kSheetMostSigns) {}
    int family;
    SheetTextBuilder text;
    Unmapped unmapped;  // characters of a UTF-8 text without a Windows-1252 byte, left out
    int error = 0;      // errno of a failed read
};

// Where the last whole UTF-8 sequence of `bytes` ends: a sequence cut off at
// the end waits for the next piece.
std::size_t WholeSequencesEnd(std::string_view bytes) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const unsigned char b = Byte(bytes[bytes.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

// The text of the sheet from the file descriptor, made a sheet text as it
// comes and read no further than one sign beyond the most a sheet takes.
// As a file opened into the input pane: converted from UTF-8 while the bytes
// are UTF-8 (a character without a Windows-1252 byte left out and noted),
// else the bytes themselves as Windows-1252, from the first byte on.
void ReadSheetText(int fd, SheetInput& input) {
    Utf8InputDecoder decoder(&input.unmapped, true);
    bool utf8 = true;
    std::string read;         // the bytes so far, while they are UTF-8
    std::size_t checked = 0;  // read[0, checked) is whole, well-formed UTF-8
    Text piece;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            input.error = errno;
            return;
        }
        const std::string_view bytes(buffer, static_cast<std::size_t>(n));
        piece.clear();
        if (utf8) {
            read.append(bytes);
            const std::size_t end = n == 0 ? read.size() : WholeSequencesEnd(read);
            if (IsValidUtf8(std::string_view(read).substr(checked, end - checked))) {
                checked = end;
                if (n == 0)
                    decoder.Finish(piece);
                else
                    decoder.Feed(bytes, piece);
            } else {
                utf8 = false;
                input.text = SheetTextBuilder(input.family, kSheetMostSigns);
                input.unmapped = Unmapped{};
                piece.assign(read);
                std::string().swap(read);
            }
        } else {
            piece.assign(bytes);
        }
        if (!input.text.Add(piece) || n == 0) break;
    }
    input.text.Finish();
}

// The characters of a UTF-8 text that Windows-1252 has no byte for, each as
// itself and its code point: "„中“ (U+4E2D)".
QString NamedUnmapped(const Unmapped& unmapped) {
    QStringList names;
    for (std::size_t i = 0; i < unmapped.namedCount; ++i) {
        const char32_t c = unmapped.named[i];
        names << QStringLiteral("\u201E%1\u201C (U+%2)")
                     .arg(QString::fromUcs4(&c, 1),
                          QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    if (unmapped.more) names << QStringLiteral("\u2026");
    return names.join(QStringLiteral(", "));
}

// The characters without a sign, each visibly, with how often: "„!“ 2-mal".
QString Named(const std::vector<SheetCharacterCount>& characters) {
    QStringList names;
    for (const SheetCharacterCount& c : characters)
        names << QStringLiteral("\u201E%1\u201C %2-mal")
                     .arg(platform::ToQString(VisibleText(TextView(&c.character, 1))))
                     .arg(c.count);
    return names.join(QStringLiteral(", "));
}

}  // namespace

int RunSheetCommand(const SheetCommandOptions& options, const QString& pictureFolder, int& argc, char** argv) {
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
    SheetInput input(options.sheetFamily);
    try {
        ReadSheetText(fd, input);
    } catch (const std::bad_alloc&) {
        input.error = ENOMEM;
    }
    if (fromFile) ::close(fd);
    if (input.error != 0)
        return Fail(QStringLiteral("%1 kann nicht gelesen werden: %2")
                        .arg(inputName, platform::ToQString(FileErrorReason(input.error))));
    if (input.text.tooLong())
        return Fail(QStringLiteral("Der Text hat mehr als %1 Zeichen (Zeichen nach der Umschrift gez\u00E4hlt, "
                                   "\u00C4 als AE usw.; Zeilenumbr\u00FCche nicht); ein Bogen nimmt h\u00F6chstens %1. "
                                   "Es wird kein Bogen geschrieben.")
                        .arg(kSheetMostSigns));
    const std::size_t unmapped = input.unmapped.count;
    const QString unmappedWarning = unmapped == 0 ? QString()
                                                  : QStringLiteral("%1 Zeichen nicht in Windows-1252, ausgelassen: %2.")
                                                        .arg(unmapped)
                                                        .arg(NamedUnmapped(input.unmapped));
    if (input.text.text().empty() && !options.sheetKey) {
        if (unmapped > 0) Warn(unmappedWarning);
        return Fail(QStringLiteral("Der Text ist leer \u2013 kein Bogen geschrieben (nur den Schl\u00FCssel schreibt "
                                   "--key)."),
                    1);
    }

    std::size_t withoutSign = 0;
    for (const SheetCharacterCount& c : input.text.withoutSign()) withoutSign += c.count;
    if (withoutSign > 0 && options.sheetStrict)
        return Fail(QStringLiteral("%1 Zeichen ohne Bild in dieser Familie: %2. Es wird kein Bogen geschrieben "
                                   "(ohne --strict bleiben sie leere Felder).")
                        .arg(withoutSign)
                        .arg(Named(input.text.withoutSign())));
    if (unmapped > 0 && options.sheetStrict)
        return Fail(unmappedWarning + QStringLiteral(" Es wird kein Bogen geschrieben."));

    qInstallMessageHandler(QuietQt);
    try {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        platform::SetPictureSource(platform::FindPictureSource(pictureFolder, QCoreApplication::applicationDirPath()));
        platform::SheetSettings settings;
        settings.options.labels = options.sheetLabels;
        settings.options.key = options.sheetKey;
        settings.options.title = options.sheetTitleGiven;
        settings.title = options.sheetTitle;
        settings.options.exercise = options.sheetExercise;
        settings.options.solution = options.sheetSolution;
        settings.options.nameLine = options.sheetNameLine;
        settings.options.sign = options.sheetSize;
        settings.paper = options.sheetPaper;
        settings.landscape = options.sheetLandscape;
        settings.sheetText = true;
        const platform::SignSheet sheet(options.sheetFamily, input.text.text(), settings);
        bool titleCut = false;
        if (settings.options.title) sheet.titleLines(settings.page(), &titleCut);
        QString olderPages;
        sheet.write(options.sheetOutput, &olderPages);
        // Told once the sheet is written; a failure stays one line.
        if (withoutSign > 0)
            Warn(QStringLiteral("%1 Zeichen ohne Bild in dieser Familie, als leere Felder: %2.")
                     .arg(withoutSign)
                     .arg(Named(input.text.withoutSign())));
        if (unmapped > 0) Warn(unmappedWarning);
        if (titleCut)
            Warn(QStringLiteral(
                "Der Titel ist l\u00E4nger als drei Zeilen und endet auf dem Bogen mit \u201E\u2026\u201C."));
        if (!olderPages.isEmpty()) Warn(olderPages);
    } catch (const platform::Error& e) {
        return Fail(e.message());
    } catch (const std::bad_alloc&) {
        return Fail(QStringLiteral("nicht genug Speicher; keine Datei geschrieben"));
    }
    return 0;
}

}  // namespace lettrix
