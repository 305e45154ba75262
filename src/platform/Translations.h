// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in German: the context menus of the panes, the buttons of
// the message boxes, the file dialogs. The program speaks German whatever
// the user's locale.
#pragma once

class QApplication;

namespace platform {

// Loads Qt's German translation from Qt's translation folder and installs
// it on the application; false when it cannot be loaded (the package with
// Qt's translations is missing), in which case Qt's texts stay English.
bool InstallGermanTranslations(QApplication& app);

}  // namespace platform
