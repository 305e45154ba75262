// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Form1MorseEar.h"

#include <QMenu>

#include "app/Form1.h"
#include "sound/MorseEar.h"

using lettrix::Text;

MorseEar* AddMorseEar(TForm1& window) {
    // Both functions hold the window by reference and reach Memo1 only when called, so the window
    // must outlive their use.
    auto* ear = new MorseEar(window, MorseEarPane{[&window] { return window.Memo1->text(); },
                                                  [&window](const Text& text) { window.Memo1->setText(text); }});
    // createMenus() sets MenuCodes, so it must run first; with a null menu the ear is still
    // returned, without entries.
    if (window.MenuCodes != nullptr) {
        window.MenuCodes->addSeparator();
        window.MenuCodes->addAction(ear->readAction());
        window.MenuCodes->addAction(ear->listenAction());
    }
    return ear;
}
