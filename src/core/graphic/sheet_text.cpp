// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphic/sheet_text.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/codes/braille.h"
#include "core/codes/morse.h"
#include "core/graphic/picture_names.h"

namespace lettrix {

namespace {

// The characters the Braille encoder writes a cell for.
const std::array<bool, 256>& BrailleSigns() {
    static const std::array<bool, 256> signs = [] {
        std::array<bool, 256> t = BrailleWrites();
        t['\r'] = false;
        t['\n'] = false;
        return t;
    }();
    return signs;
}

}  // namespace

bool HasOwnSign(int family, char c) {
    if (c == '\0') return false;
    switch (family) {
        case kFamilyBraille: return BrailleSigns()[Byte(c)];
        case kFamilyMorse: return c == ' ' || !MorseSign(c).empty();
        default: return signal_codes::kSignalCharacters.find(c) != TextView::npos && signal_codes::HasSignal(family, c);
    }
}

bool HasSheetSign(int family, char c) { return c == ' ' || HasOwnSign(family, c); }

Text FamilyCharacters(int family) {
    Text characters(signal_codes::kSignalCharacters);
    if (family == kFamilyBraille || family == kFamilyMorse)
        for (char c : TextView(":?!'\"=+@\xC9\xC4\xD6\xDC\xDF"))
            if (HasOwnSign(family, c)) characters.push_back(c);
    return characters;
}

std::vector<signal_codes::BrailleSign> SheetBrailleSigns(TextView text) {
    // Fed one character at a time, the encoder without contractions writes
    // each character's cells at once.
    BrailleEncoder encoder(BrailleForm::Dots, false);
    std::vector<signal_codes::BrailleSign> signs(text.size());
    std::string cells;
    for (std::size_t i = 0; i < text.size(); ++i) {
        cells.clear();
        encoder.Feed(text.substr(i, 1), cells);
        signal_codes::BrailleSign& sign = signs[i];
        std::size_t at = 0;
        while (at < cells.size()) {
            const std::size_t end = std::min(cells.find(' ', at), cells.size());
            const TextView token = TextView(cells).substr(at, end - at);
            at = end + 1;
            if (token.empty() || token.find_first_not_of("123456") != TextView::npos) continue;  // "/" or a line break
            if (sign.count < sign.cells.size()) sign.cells[sign.count++] = DotsOf(token);
        }
    }
    return signs;
}

namespace {

// Capitals of the Windows-1252 letters a-z and \xE0-\xFE (not the division
// sign \xF7).
char SheetCapital(char c) {
    const unsigned char b = Byte(c);
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
    return UpCase(c);
}

// The letters of the Windows-1252 set that become two (Ä Ö Ü ß, small or
// capital); empty for every other byte.
TextView Spelled(unsigned char byte) {
    switch (byte) {
        case 0xC4:
        case 0xE4: return "AE";
        case 0xD6:
        case 0xF6: return "OE";
        case 0xDC:
        case 0xFC: return "UE";
        case 0xDF: return "SZ";
        default: return {};
    }
}

}  // namespace

CellSign CellSignOf(int family, char c) {
    const TextView pictures = signal_codes::kSignalCharacters;
    if (pictures.find(c) != TextView::npos) return {CellSignKind::Picture, c};
    const char capital = SheetCapital(c);
    if (pictures.find(capital) != TextView::npos) return {CellSignKind::Picture, capital};
    if (HasOwnSign(family, capital)) return {CellSignKind::OwnSign, capital};
    return {CellSignKind::NoSign, c};
}

bool SheetTextBuilder::append(char c) {
    if (c == '\n') {
        text_.push_back(c);
        return true;
    }
    if (signs_ == limit_) {
        tooLong_ = true;
        return false;
    }
    if (!HasSheetSign(family_, c)) {
        int& index = withoutSignIndex_[Byte(c)];
        if (index < 0) {
            index = static_cast<int>(withoutSign_.size());
            withoutSign_.push_back({c, 0});
        }
        ++withoutSign_[static_cast<std::size_t>(index)].count;
    }
    text_.push_back(c);
    ++signs_;
    return true;
}

bool SheetTextBuilder::Add(TextView piece) {
    if (tooLong_) return false;
    for (char c : piece) {
        const bool lf = c == '\n';
        if (lf && afterCr_) {  // the second half of CR LF
            afterCr_ = false;
            continue;
        }
        afterCr_ = c == '\r';
        if (afterCr_ || lf) {
            append('\n');
            continue;
        }
        if (c == '\t') c = ' ';
        const char capital = SheetCapital(c);
        const TextView spelled = HasOwnSign(family_, capital) ? TextView() : Spelled(Byte(c));
        if (spelled.empty()) {
            if (!append(capital)) return false;
        } else {
            for (char s : spelled)
                if (!append(s)) return false;
        }
    }
    return true;
}

void SheetTextBuilder::Finish() {
    while (!text_.empty() && text_.back() == '\n') text_.pop_back();
    // Blanks and line breaks alone show nothing: an empty text.
    if (text_.find_first_not_of(" \n") == Text::npos) {
        text_.clear();
        signs_ = 0;
    }
}

}  // namespace lettrix
