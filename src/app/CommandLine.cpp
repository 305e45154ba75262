#include "app/CommandLine.h"

#include <algorithm>
#include <array>

namespace lettrix {
namespace {

// Qt's command-line options (QGuiApplication, QApplication), single dash;
// Qt takes them out of the arguments itself.
constexpr std::array kQtValueOptions = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                        "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-geometry",
                                        "-display", "-session", "-style", "-stylesheet"};
constexpr std::array kQtFlags = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

bool IsOneOf(const QString& argument, const auto& options) {
    return std::any_of(options.begin(), options.end(), [&](const char* o) { return argument == QLatin1String(o); });
}

CommandLine Failure(const QString& message) {
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.error = message;
    return result;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (argument == QLatin1String("--version")) {
            result.action = CommandLine::Action::Version;
            return result;
        }
        if (argument == QLatin1String("--pictures") || argument.startsWith(QLatin1String("--pictures="))) {
            if (argument.size() > 10)
                result.pictureFolder = argument.mid(11);
            else if (i + 1 < arguments.size())
                result.pictureFolder = arguments[++i];
            if (result.pictureFolder.isEmpty())
                return Failure(QStringLiteral("Die Option --pictures verlangt einen Ordner."));
        } else if (IsOneOf(argument, kQtValueOptions)) {
            ++i;  // the value belongs to Qt as well
        } else if (IsOneOf(argument, kQtFlags)) {
        } else if (argument.startsWith(u'-')) {
            return Failure(QStringLiteral("Unbekannte Option: ") + argument);
        } else {
            return Failure(QStringLiteral("Unerwartetes Argument: ") + argument);
        }
    }
    return result;
}

QString VersionText() { return QStringLiteral("lettrix " LETTRIX_VERSION); }

QString HelpText() {
    return QStringLiteral(
        "Aufruf: lettrix [OPTIONEN]\n"
        "\n"
        "Wandelt Texte in klassische Codes um: Polybius, Buchstabier-Alphabete,\n"
        "Fernschreib-Codes, ASCII und Bin\u00E4r-Code, Flaggen, Winker, Braille und Morse.\n"
        "\n"
        "Optionen:\n"
        "  --pictures ORDNER  liest die Bilder aus ORDNER. Ohne diese Option aus dem\n"
        "                     Arbeitsverzeichnis, wenn es flag0.bmp enth\u00E4lt, sonst\n"
        "                     aus dem mitgelieferten Bilderordner.\n"
        "  --version          zeigt die Version und endet.\n"
        "  -h, --help         zeigt diese Hilfe und endet.\n"
        "\n"
        "Au\u00DFerdem gelten die Optionen von Qt (-platform, -style, -reverse ...).\n");
}

}  // namespace lettrix
