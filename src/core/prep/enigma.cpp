#include "core/prep/enigma.h"

#include <array>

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

}  // namespace

bool InEnigmaCharacterSet(unsigned char byte) {
    return kEnigmaRules[byte].kind != EnigmaRule::Deleted;
}

EnigmaRule EnigmaRuleFor(unsigned char byte) { return kEnigmaRules[byte]; }

bool JoinsEnigmaC(unsigned char byte) { return IsJoinedWithC(static_cast<char>(byte)); }

// The scan never goes back and never looks again at what it has written: the
// text after each step is the finished output followed by the unread input.
// So it keeps only `done` and the read position; nothing is ever pending.
Text PrepareEnigmaText(TextView text, const StepObserver& observer) {
    static const Text kNothingPending;
    const std::size_t n = text.size();
    Text done;
    done.reserve(n + n / 4);
    std::size_t next = 0;
    while (next < n) {
        const char raised = UpCase(text[next]);
        const EnigmaRule& rule = kEnigmaRules[Byte(raised)];
        ++next;
        switch (rule.kind) {
            case EnigmaRule::Stays:
                done.push_back(raised);
                break;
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
            case EnigmaRule::Replaced:
                done.append(rule.replacement);
                break;
            case EnigmaRule::Deleted:
                break;
        }
        if (observer) observer(StepView(done, kNothingPending, text.substr(next)));
    }
    return done;
}

}  // namespace lettrix
