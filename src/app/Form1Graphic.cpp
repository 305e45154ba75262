// SPDX-License-Identifier: GPL-3.0-or-later
// Launchers of the graphic code window: each chooses the picture family and
// shows the window for it, ready for "Code eintragen". The grid is filled
// only by its "Code eintragen".
#include "app/Form1.h"
#include "core/graphic/picture_names.h"
#include "graphic/Form2.h"
#include "platform/WindowPlacement.h"

void TForm1::setForm2(TForm2* form2) {
    Form2 = form2;
    // "Code eintragen" takes the input pane as it stands.
    if (Form2 != nullptr) Form2->onCodeEntry([this] { followInputPane(); });
}

void TForm1::Button2Click() { launchGraphicWindow(lettrix::kFamilyFlags); }
void TForm1::Button3Click() { launchGraphicWindow(lettrix::kFamilySemaphore); }
void TForm1::Button8Click() { launchGraphicWindow(lettrix::kFamilyBraille); }
void TForm1::Button17Click() { launchGraphicWindow(lettrix::kFamilyMorse); }

void TForm1::launchGraphicWindow(int family) {
    state_.GraphicMode = static_cast<std::uint8_t>(family);
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    BitBtn1->setEnabled(true);
    Memo2->hide();
    Memo3->hide();
    if (Form2 == nullptr) return;
    Form2->showFamily(family);
    platform::ShowBeside(Form2, this);
}
