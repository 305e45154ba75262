// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/prep/enigma.h"

#include <array>
#include <cstring>

namespace lettrix {
namespace {

// The character set and the replacements of the preparation, by byte after
// upper-casing. Every byte not named here is deleted.
constexpr std::array<EnigmaRule, 256> MakeEnigmaRules() {
    std::array<EnigmaRule, 256> rules{};
    auto replace = [&](unsigned char b, TextView t) { rules[b] = {EnigmaRule::Replaced, t}; };
    for (int c = 'A'; c <= 'Z'; ++c) rules[static_cast<std::size_t>(c)] = {EnigmaRule::Stays, {}};
    rules[' '] = {EnigmaRule::Space, {}};
    rules['C'] = {EnigmaRule::LetterC, {}};
    replace('(', "XKLAMX");
    replace(')', "XKLAMX");
    replace(',', "XKOMAX");
    replace('.', "XSTOPX");
    replace('?', "XFRAQX");
    replace(':', "XDOPPELPKTX");
    replace(';', "XSEMIKOLONX");
    replace('0', "NULLX");
    replace('1', "EINSX");
    replace('2', "ZWOX");
    replace('3', "DREIX");
    replace('4', "VIERX");
    replace('5', "FUENFX");
    replace('6', "SEQSX");
    replace('7', "SIEBENX");
    replace('8', "AQTX");
    replace('9', "NEUNX");
    replace(0xC4, "AE");  // Ä
    replace(0xE4, "AE");  // ä
    replace(0xD6, "OE");  // Ö
    replace(0xF6, "OE");  // ö
    replace(0xDC, "UE");  // Ü
    replace(0xFC, "UE");  // ü
    replace(0xDF, "SZ");  // ß
    return rules;
}
constexpr std::array<EnigmaRule, 256> kEnigmaRules = MakeEnigmaRules();

constexpr bool IsJoinedWithC(char c) { return c == 'h' || c == 'k' || c == 'H' || c == 'K'; }

// The same rules by raw byte (upper-casing folded in) for the scan without an
// observer, laid out so that most steps are one 16-byte copy without a branch.
struct PackedRule {
    char bytes[12];         // what the character writes ("X" for a space, "C" for C)
    unsigned char length;   // how many of the bytes count
    unsigned char space;    // 1: writes nothing right after an "X"
    unsigned char letterC;  // 1: becomes "Q" together with a following h, k, H, K
    unsigned char endsX;    // 1: the text ends with "X" afterwards; deleted: 2 (unchanged)
};
static_assert(sizeof(PackedRule) == 16);

constexpr std::array<PackedRule, 256> MakePackedRules() {
    std::array<PackedRule, 256> packed{};
    for (int b = 0; b < 256; ++b) {
        const char raised = (b >= 'a' && b <= 'z') ? static_cast<char>(b - 'a' + 'A') : static_cast<char>(b);
        const EnigmaRule& rule = kEnigmaRules[static_cast<unsigned char>(raised)];
        PackedRule& p = packed[static_cast<std::size_t>(b)];
        switch (rule.kind) {
            case EnigmaRule::Stays:
            case EnigmaRule::LetterC:
                p.bytes[0] = raised;
                p.length = 1;
                p.letterC = rule.kind == EnigmaRule::LetterC;
                p.endsX = raised == 'X';
                break;
            case EnigmaRule::Space:
                p.bytes[0] = 'X';
                p.length = 1;
                p.space = 1;
                p.endsX = 1;
                break;
            case EnigmaRule::Replaced:
                for (std::size_t j = 0; j < rule.replacement.size(); ++j) p.bytes[j] = rule.replacement[j];
                p.length = static_cast<unsigned char>(rule.replacement.size());
                p.endsX = rule.replacement.back() == 'X';
                break;
            case EnigmaRule::Deleted: p.endsX = 2; break;
        }
    }
    return packed;
}
constexpr std::array<PackedRule, 256> kPackedRules = MakePackedRules();

}  // namespace

bool InEnigmaCharacterSet(unsigned char byte) { return kEnigmaRules[byte].kind != EnigmaRule::Deleted; }

EnigmaRule EnigmaRuleFor(unsigned char byte) { return kEnigmaRules[byte]; }

bool JoinsEnigmaC(unsigned char byte) { return IsJoinedWithC(static_cast<char>(byte)); }

// The scan without an observer. A first pass over each piece sums what every
// character may write (a space after "X" and the letter joined with C write
// less), so the buffer grows once per piece and has room for a 16-byte copy
// at every step. Whether the text written so far ends with "X" is carried
// along, and a C at the end of a piece waits for the first byte of the next.
void EnigmaScanner::Feed(TextView piece, Text& out) {
    constexpr std::size_t kSlack = sizeof(PackedRule);
    const std::size_t n = piece.size();
    if (n == 0) return;
    std::size_t next = 0;
    if (pendingC_) {
        pendingC_ = false;
        const bool joined = IsJoinedWithC(piece[0]);
        out.push_back(joined ? 'Q' : 'C');
        next = joined ? 1 : 0;
        endsX_ = 0;
    }
    std::size_t bound = 0;
    for (std::size_t i = next; i < n; ++i) bound += kPackedRules[Byte(piece[i])].length;
    const std::size_t start = out.size();
    out.resize(start + bound + kSlack);
    char* o = out.data() + start;
    unsigned endsX = endsX_;
    while (next < n) {
        const PackedRule& rule = kPackedRules[Byte(piece[next])];
        ++next;
        if (rule.letterC && next == n) {
            pendingC_ = true;
            break;
        }
        std::memcpy(o, rule.bytes, sizeof(rule.bytes));
        if (rule.letterC && IsJoinedWithC(piece[next])) {
            ++next;
            *o = 'Q';
        }
        o += rule.length - (rule.space & endsX);
        endsX = rule.endsX == 2 ? endsX : rule.endsX;
    }
    endsX_ = endsX;
    out.resize(static_cast<std::size_t>(o - out.data()));
}

void EnigmaScanner::Finish(Text& out) {
    if (pendingC_) out.push_back('C');
    pendingC_ = false;
    endsX_ = 0;
}

// The scan never goes back and never looks again at what it has written: the
// text after each step is the finished output followed by the unread input.
// So it keeps only `done` and the read position; nothing is ever pending.
Text PrepareEnigmaText(TextView text, const StepObserver& observer) {
    if (!observer) {
        Text out;
        EnigmaScanner scanner;
        scanner.Feed(text, out);
        scanner.Finish(out);
        return out;
    }
    static const Text kNothingPending;
    const std::size_t n = text.size();
    Text done;
    done.reserve(n + n / 4);
    std::size_t next = 0;
    while (next < n) {
        const char raised = UpCase(text[next]);
        const EnigmaRule& rule = kEnigmaRules[static_cast<unsigned char>(raised)];
        ++next;
        switch (rule.kind) {
            case EnigmaRule::Stays: done.push_back(raised); break;
            case EnigmaRule::Space:
                // A run of spaces, or a space after any "X", adds nothing.
                if (done.empty() || done.back() != 'X') done.push_back('X');
                break;
            case EnigmaRule::LetterC:
                if (next < n && IsJoinedWithC(text[next])) {
                    ++next;
                    done.push_back('Q');
                } else {
                    done.push_back('C');
                }
                break;
            case EnigmaRule::Replaced: done.append(rule.replacement); break;
            case EnigmaRule::Deleted: break;
        }
        observer(StepView(done, kNothingPending, text.substr(next)));
    }
    return done;
}

}  // namespace lettrix
