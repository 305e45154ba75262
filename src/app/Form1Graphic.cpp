// SPDX-License-Identifier: GPL-3.0-or-later
// Launchers of the graphic code window: each chooses the picture family and
// shows the window. The grid is filled only by its "Code eintragen".
#include "app/Form1.h"
#include "core/graphic/picture_names.h"
#include "graphic/Form2.h"

void TForm1::Button2Click() { launchGraphicWindow(lettrix::kFamilyFlags, true); }
void TForm1::Button3Click() { launchGraphicWindow(lettrix::kFamilySemaphore, true); }
// Braille and Morse leave the state of "Code eintragen" as it is.
void TForm1::Button8Click() { launchGraphicWindow(lettrix::kFamilyBraille, false); }
void TForm1::Button17Click() { launchGraphicWindow(lettrix::kFamilyMorse, false); }

void TForm1::launchGraphicWindow(int family, bool enableCodeButton) {
    if (enableCodeButton && Form2 != nullptr) Form2->BitBtn2->setEnabled(true);
    state_.GraphicMode = static_cast<std::uint8_t>(family);
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    BitBtn1->setEnabled(true);
    Memo2->hide();
    Memo3->hide();
    if (Form2 != nullptr) Form2->show();
}
