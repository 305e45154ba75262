// SPDX-License-Identifier: GPL-3.0-or-later
// ENIGMA / Raster 44 preparation and the block buttons.
#include <array>
#include <span>

#include "app/BlockCaptions.h"
#include "app/Form1.h"
#include "core/messages.h"
#include "core/prep/blocks.h"
#include "core/prep/enigma.h"
#include "platform/Dialogs.h"

namespace {

// What sets the four block buttons apart in the window; the block size and
// the row-label step of each come from lettrix::kBlockButtons.
struct BlockButtonEffects {
    int button;                      // 5-8: BitBtn5-BitBtn8
    const QString* generateCaption;  // the caption under which a click generates
    int enables;                     // the block button a click enables first
    bool allRestoreOnGenerate;       // a generate recaptions all four, else BitBtn5 and BitBtn6
    bool allGenerateOnRestore;       // a restore recaptions all four, else BitBtn5 and BitBtn6
};

const std::array<BlockButtonEffects, 4> kBlockEffects = {{
    {5, &blockcaptions::kFive, 5, false, false},
    {6, &blockcaptions::kFour, 6, false, true},
    {7, &blockcaptions::kTwo, 5, true, true},
    {8, &blockcaptions::kThree, 5, true, true},
}};

constexpr std::array<int, 2> kFiveAndFour = {5, 6};
constexpr std::array<int, 4> kAllFour = {5, 6, 7, 8};

std::span<const int> Recaptioned(bool all) {
    if (all) return kAllFour;
    return kFiveAndFour;
}

const BlockButtonEffects& EffectsOf(int button) {
    for (const BlockButtonEffects& e : kBlockEffects)
        if (e.button == button) return e;
    return kBlockEffects[0];  // not reached: the callers pass 5 to 8
}

const lettrix::BlockButton& BlockOf(int button) {
    for (const lettrix::BlockButton& b : lettrix::kBlockButtons)
        if (b.button == button) return b;
    return lettrix::kBlockButtons[0];  // not reached: the callers pass 5 to 8
}

}  // namespace

// ---- "ENIGMA - Raster 44"

void TForm1::Button16Click() {
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    BitBtn1->setEnabled(true);
    Label1->setCaption(QStringLiteral("Typ bereinigter Eingabetext"));
    Memo2->clear();
    Memo3->clear();
    BitBtn4->setEnabled(false);
    const lettrix::Text pane = Memo1->text();
    if (!takeInputLength(pane)) return;
    Label2->hide();
    Label3->hide();
    BitBtn5->setEnabled(true);
    BitBtn6->setEnabled(true);
    Button1->setEnabled(true);
    Button2->setEnabled(false);
    Button3->setEnabled(false);
    for (auto* b : {Button4, Button6, Button7, Button9, Button10, Button11, Button12, Button13}) b->setEnabled(true);
    rewriteWorkText(pane, &lettrix::PrepareEnigmaText);
}

// ---- The block buttons

void TForm1::BitBtn5Click() { blockButtonClick(5); }
void TForm1::BitBtn6Click() { blockButtonClick(6); }
void TForm1::BitBtn7Click() { blockButtonClick(7); }
void TForm1::BitBtn8Click() { blockButtonClick(8); }

platform::BitBtn* TForm1::blockButton(int number) const {
    switch (number) {
        case 5: return BitBtn5;
        case 6: return BitBtn6;
        case 7: return BitBtn7;
        default: return BitBtn8;
    }
}

void TForm1::setRowLabels(int step) {
    for (int r = 1; r <= 26; ++r) RowLabels[static_cast<std::size_t>(r - 1)]->setCaption(QString::number(step * r));
    // Where the labels count letters, lines of 30 columns hold five blocks of
    // five or six blocks of four, so that each label counts the letters up to
    // the end of its line.
    Memo1->setDisplayColumns(step == 1 ? 0 : 30);
}

// A block button generates while it shows its own generate caption and
// restores otherwise. A generate groups the whole of WorkText, whatever
// CharCount held, and leaves CharCount at the length of the layout; a
// restore shows WorkText again and leaves CharCount alone.
void TForm1::blockButtonClick(int number) {
    const BlockButtonEffects& effects = EffectsOf(number);
    followInputPane();
    Label2->hide();
    Label3->hide();
    Memo2->clear();
    Memo3->clear();
    blockButton(effects.enables)->setEnabled(true);
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    Button3->setEnabled(false);
    Button4->setEnabled(true);
    if (blockButton(number)->caption() == *effects.generateCaption) {
        const lettrix::BlockButton& block = BlockOf(number);
        setRowLabels(block.rowLabelStep);
        for (int b : Recaptioned(effects.allRestoreOnGenerate)) blockButton(b)->setCaption(blockcaptions::kRestore);
        lettrix::BlockLayout layout = lettrix::GenerateBlockLayout(state_.WorkText, block.blockSize);
        state_.BlockText = std::move(layout.blockText);
        state_.CharCount = layout.charCount;
        writeInputPane(state_.BlockText);
    } else {
        setRowLabels(1);
        writeInputPane(state_.WorkText);
        for (int b : Recaptioned(effects.allGenerateOnRestore))
            blockButton(b)->setCaption(*EffectsOf(b).generateCaption);
    }
}
