// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool InstallGermanTranslations(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace platform
