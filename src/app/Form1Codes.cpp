// SPDX-License-Identifier: GPL-3.0-or-later
// Handlers of the code converters: Polybius squares, spelling alphabets,
// teleprinter codes, ASCII listing, binary and decimal codes.
//
// Each handler sets its controls in order, computes its result once and writes
// each pane once at the end. Nothing repaints inside a handler, so the user
// sees the same final state as if the panes followed every position. A fresh
// result is moved into its pane, not copied: a listing may be hundreds of MB.
#include "app/Form1.h"
#include "core/codes/ascii_codes.h"
#include "core/codes/code_table.h"
#include "core/codes/polybius.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"
#include "core/messages.h"
#include "platform/Dialogs.h"

#include <array>
#include <utility>

using lettrix::Text;
using lettrix::TextView;

namespace {

// The encoders' position counter stands one past the last position when the
// scan ends; Edit2 shows it, also when nothing was scanned.
Text CounterAfterScan(std::size_t count) { return lettrix::DecimalText(count + 1); }

// The encoders keep their codes as they are and name, once the panes are
// written, what they left out of the text they scanned: an edited text can
// hold small letters and umlauts, which have no code. Spaces and line breaks
// only lay the text out and are not named.
void WarnOfSkipped(TextView scanned, const std::array<bool, 256>& writes) {
    const lettrix::SkippedText skipped = lettrix::FindSkipped(scanned, lettrix::TakingLayout(writes));
    if (skipped.count > 0)
        platform::MessageBoxWarning(lettrix::messages::SkippedUncleaned(skipped.count, skipped.names));
}

}  // namespace

// ---- Text to Polybius pairs

void TForm1::Button1Click() {
    followInputPane();
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    BitBtn1->setEnabled(true);
    Button1->setEnabled(false);
    Button11->setEnabled(true);
    Label1->setCaption(QStringLiteral("Polybius-Code"));
    Memo2->show();
    Memo3->hide();
    Memo2->setText(lettrix::EncodePolybius5(state_.WorkText, state_.CharCount));
    Edit2->setText(CounterAfterScan(state_.CharCount));
    WarnOfSkipped(lettrix::Prefix(state_.WorkText, state_.CharCount), lettrix::Polybius5Writes());
}

void TForm1::Button11Click() {
    followInputPane();
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    BitBtn1->setEnabled(true);
    Button1->setEnabled(true);
    Button11->setEnabled(false);
    Label1->setCaption(QStringLiteral("Polybius-Code"));
    Memo2->show();
    Memo3->hide();
    // The 6 x 6 codes add up from one use to the next until the reset.
    lettrix::EncodePolybius6(state_.WorkText, state_.CharCount, state_.Polybius6Text);
    Memo2->setText(state_.Polybius6Text);
    Edit2->setText(CounterAfterScan(state_.CharCount));
    WarnOfSkipped(lettrix::Prefix(state_.WorkText, state_.CharCount), lettrix::Polybius6Writes());
}

// ---- Polybius pairs back to text

void TForm1::polybiusDecoderClick(Text (*decode)(TextView)) {
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    BitBtn1->setEnabled(true);
    Memo2->show();
    // Either decoder takes the 5 x 5 decoder away; the 6 x 6 one stays.
    Button5->setEnabled(false);
    Label1->setCaption(QStringLiteral("Polybius-Code"));
    Memo3->hide();
    const Text pane = Memo1->text();
    state_.CharCount = pane.size();
    Text decoded = decode(pane);
    const bool none = decoded.empty();
    Memo2->setText(std::move(decoded));
    if (none) {
        platform::MessageBoxWarning(lettrix::messages::kNoPolybius);
        Memo2->hide();
    }
}

void TForm1::Button5Click() { polybiusDecoderClick(&lettrix::DecodePolybius5); }

void TForm1::Button15Click() { polybiusDecoderClick(&lettrix::DecodePolybius6); }

// ---- Spelling alphabets

void TForm1::Button4Click() {
    followInputPane();
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    BitBtn1->setEnabled(true);
    // The count comes from the pane, the characters from the working text.
    state_.CharCount = Memo1->text().size();
    Memo2->show();
    Memo3->show();
    Button4->setEnabled(false);
    Label1->setCaption(QStringLiteral("Buchstabieralphabete"));
    lettrix::TwoTexts words = lettrix::SpellText(state_.WorkText, state_.CharCount);
    Memo2->setText(std::move(words.first));
    Memo3->setText(std::move(words.second));
    // Edit2 follows the scan one position behind; with nothing to spell it
    // keeps its text.
    if (state_.CharCount > 0) Edit2->setText(lettrix::DecimalText(state_.CharCount - 1u));
    WarnOfSkipped(lettrix::Prefix(state_.WorkText, state_.CharCount),
                  lettrix::SpellingWrites(lettrix::SpellingList::ProgramInternational));
}

// ---- Teleprinter codes

void TForm1::teleprinterClick(const QString& caption, platform::Button* own, platform::Button* partner,
                              lettrix::TeleprinterCode code) {
    followInputPane();
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    BitBtn1->setEnabled(true);
    Label1->setCaption(caption);
    // CCITT-1 gives up its button before the panes go, the CCITT-2 pair after.
    const bool ownFirst = own == Button13;
    if (ownFirst) own->setEnabled(false);
    Memo3->hide();
    Label3->hide();
    Label5->hide();
    if (!ownFirst) own->setEnabled(false);
    partner->setEnabled(true);
    // The pane becomes the working text; the count stays as the last action
    // that set it left it.
    state_.WorkText = Memo1->text();
    const std::size_t n = state_.CharCount;
    if (n == 0) return;
    Memo2->show();
    Memo2->setText(lettrix::EncodeTeleprinter(state_.WorkText, n, code));
    WarnOfSkipped(lettrix::Prefix(state_.WorkText, n), lettrix::TeleprinterWrites(code, false));
}

void TForm1::Button12Click() {
    teleprinterClick(QStringLiteral("Typ CCITT2-Code - Murray-Code"), Button12, Button7,
                     lettrix::TeleprinterCode::Ccitt2);
}

void TForm1::Button7Click() {
    teleprinterClick(QStringLiteral("Typ CCITT-2 Murray-Code gespiegelt"), Button7, Button12,
                     lettrix::TeleprinterCode::Ccitt2Mirrored);
}

void TForm1::Button13Click() {
    teleprinterClick(QStringLiteral("Typ CCITT1-Code - Baudot-Code"), Button13, Button7,
                     lettrix::TeleprinterCode::Ccitt1);
}

// ---- ASCII listing, text to binary

void TForm1::Button6Click() {
    followInputPane();
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    BitBtn1->setEnabled(true);
    StaticText2->show();
    Label4->setCaption(QStringLiteral("ASCII-Code Dezimal"));
    Label4->show();
    Label5->setCaption(QStringLiteral("ASCII-Code Hexadezimal"));
    Label5->show();
    BitBtn5->setEnabled(false);
    BitBtn6->setEnabled(false);
    Button6->setEnabled(false);
    // The count comes from the pane, the characters from the working text.
    state_.CharCount = Memo1->text().size();
    Memo2->show();
    Memo3->show();
    Label1->setCaption(QStringLiteral("Typ ASCII-Codes"));
    Label2->show();
    Label3->show();
    lettrix::TwoTexts listing = lettrix::AsciiListing(state_.WorkText, state_.CharCount);
    Memo2->setText(std::move(listing.first));
    Memo3->setText(std::move(listing.second));
}

void TForm1::Button9Click() {
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    BitBtn1->setEnabled(true);
    BitBtn4->setEnabled(false);
    StaticText2->show();
    Label4->setCaption(QStringLiteral("ASCII-Code Bin\u00E4r"));
    Label4->show();
    state_.WorkText = Memo1->text();
    Button9->setEnabled(false);
    Memo3->hide();
    state_.CharCount = state_.WorkText.size();
    Memo2->show();
    Label1->setCaption(QStringLiteral("Bin\u00E4r-Code"));
    Label2->show();
    // Positions 1 to CharCount: the whole pane.
    Memo2->setText(lettrix::EncodeBinary(lettrix::Prefix(state_.WorkText, state_.CharCount)));
    Edit2->setText(lettrix::DecimalText(state_.CharCount));
}

// ---- Binary and decimal codes back to text

// The binary decoder and the decimal decoder set up the panes alike; the
// decimal one leaves the reset button alone.
void TForm1::characterCodeDecoderClick(bool decimal) {
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    if (!decimal) BitBtn1->setEnabled(true);
    StaticText2->show();
    Label4->setCaption(QStringLiteral("ASCII-Code"));
    Label4->show();
    Label5->setCaption(QStringLiteral("ASCII-Code Dezimal"));
    Label5->show();
    Memo2->show();
    Memo3->show();
    Button10->setEnabled(false);
    Label1->setCaption(decimal ? QStringLiteral("ASCII-Dezimal-Code") : QStringLiteral("Bin\u00E4r-Code"));
    Label2->show();
    Label3->show();
    Label2->setCaption(QStringLiteral("ASCII-Zeichen"));
    Label3->setCaption(QStringLiteral("ASCII-Code"));
    // The decoders see the pane with one space appended: a code at the very
    // end is closed by it.
    const Text pane = Memo1->text();
    state_.CharCount = pane.size() + 1;
    lettrix::TwoTexts decoded = decimal ? lettrix::DecodeDecimal(pane) : lettrix::DecodeBinary(pane);
    const bool none = decoded.first.empty();
    Memo2->setText(std::move(decoded.first));
    Memo3->setText(std::move(decoded.second));
    if (none) {
        platform::MessageBoxWarning(decimal ? lettrix::messages::kNoDecimal : lettrix::messages::kNoBinary);
        Memo2->hide();
    }
}

void TForm1::Button10Click() { characterCodeDecoderClick(false); }

void TForm1::Button14Click() { characterCodeDecoderClick(true); }
