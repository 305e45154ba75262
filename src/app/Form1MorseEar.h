// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Morse by ear: its actions in the "Codes" menu.
#pragma once

class MorseEar;
class TForm1;

// Adds "MORSE aus Tonaufnahme lesen…" and "MORSE mithören" to the window's
// "Codes" menu; what is read goes into the input pane.
MorseEar* AddMorseEar(TForm1& window);
