// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/prep/cleaning.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

namespace lettrix {
namespace {

constexpr std::array<TextView, 10> kDigitWordsPlain = {"NULL",  "EINS",  "ZWEI",   "DREI", "VIER",
                                                       "FUENF", "SECHS", "SIEBEN", "ACHT", "NEUN"};
constexpr std::array<TextView, 10> kDigitWordsSlash = {"NULL/",  "EINS/",  "ZWEI/",   "DREI/", "VIER/",
                                                       "FUENF/", "SECHS/", "SIEBEN/", "ACHT/", "NEUN/"};
constexpr std::array<TextView, 10> kDigitWordsX = {"NULLX",  "EINSX",  "ZWEIX",   "DREIX", "VIERX",
                                                   "FUENFX", "SECHSX", "SIEBENX", "ACHTX", "NEUNX"};
constexpr std::array<TextView, 10> kDigitWordsSpace = {"NULL ",  "EINS ",  "ZWEI ",   "DREI ", "VIER ",
                                                       "FUENF ", "SECHS ", "SIEBEN ", "ACHT ", "NEUN "};

// The number-word column of each mode; null where digits stay digits.
constexpr std::array<const std::array<TextView, 10>*, kCleaningModeCount> kDigitColumn = {
    &kDigitWordsPlain, nullptr,           nullptr,           &kDigitWordsSlash, &kDigitWordsX,
    nullptr,           &kDigitWordsSpace, &kDigitWordsSpace, &kDigitWordsPlain};

constexpr CleaningRule Stay{CleaningRule::Stays, {}};
constexpr CleaningRule Remove{CleaningRule::Removed, {}};
constexpr CleaningRule Replace(TextView t) { return CleaningRule{CleaningRule::Replaced, t}; }

// Rules of the punctuation and separators, one entry per mode 0-8.
using ModeRow = std::array<CleaningRule, kCleaningModeCount>;
// A line break (CR) becomes a space in modes 5 and 6 too, so that words on
// two lines stay apart.
const ModeRow kCrRule = {Remove,       Remove,       Remove,       Replace(" "), Replace(" "),
                         Replace(" "), Replace(" "), Replace(" "), Remove};
const ModeRow kSpaceRule = {Remove, Remove, Remove, Replace("/"), Replace("X"), Stay, Stay, Stay, Remove};
const ModeRow kBracketRule = {Remove, Remove, Remove, Remove, Remove, Stay, Remove, Remove, Remove};
const ModeRow kCommaRule = {Remove, Remove, Remove, Replace("/"), Remove, Remove, Remove, Stay, Remove};
const ModeRow kHyphenRule = {Remove, Remove, Remove, Replace("/"), Remove, Stay, Remove, Replace(","), Remove};
const ModeRow kPeriodRule = {Remove, Remove, Stay, Stay, Replace("X"), Stay, Remove, Stay, Remove};

constexpr std::array<bool, 256> MakeCharacterSet() {
    std::array<bool, 256> set{};
    for (unsigned char c : {13, 32, 40, 41, 44, 45, 46, 59, 196, 214, 220, 223, 228, 246, 252}) set[c] = true;
    for (int c = '0'; c <= '9'; ++c) set[static_cast<std::size_t>(c)] = true;
    for (int c = 'A'; c <= 'Z'; ++c) set[static_cast<std::size_t>(c)] = true;
    return set;
}
constexpr std::array<bool, 256> kCharacterSet = MakeCharacterSet();

// All rules of one mode and sharp-s setting, looked up by byte.
struct RuleTable {
    std::array<CleaningRule, 256> rules;
    // For a byte read from the input: true when its raised form passes the
    // filter and its rule leaves it as it is, so one step just moves past it.
    std::array<bool, 256> passes;
    // What one step does with a byte read from the input when nothing is
    // pending, for the bytes whose step ends with nothing pending: passes
    // (written raised), skipped (the rule removes it and the position stays),
    // or written as its whole replacement (the position moves onto the last
    // character of it and past it). Other bytes take the full step.
    // Such a step writes quickCode[b] (quickLength[b] bytes, padded to 8);
    // `full` marks the other bytes.
    std::array<std::array<char, 8>, 256> quickCode;
    std::array<unsigned char, 256> quickLength;
    std::array<bool, 256> full;
};

RuleTable BuildTable(int mode, bool sharpS) {
    RuleTable t;
    for (int b = 0; b < 256; ++b) {
        CleaningRule r = Stay;
        switch (b) {
            case 13: r = kCrRule[mode]; break;
            case ' ': r = kSpaceRule[mode]; break;
            case '(':
            case ')':
            case ';': r = kBracketRule[mode]; break;
            case ',': r = kCommaRule[mode]; break;
            case '-': r = kHyphenRule[mode]; break;
            case '.': r = kPeriodRule[mode]; break;
            case 'J':
            case 'j': r = Replace(mode == 8 ? "I" : "J"); break;
            case 196:
            case 228: r = Replace("AE"); break;
            case 214:
            case 246: r = Replace("OE"); break;
            case 220:
            case 252: r = Replace("UE"); break;
            case 223: r = Replace(sharpS ? "SS" : "SZ"); break;
            default:
                if (b >= '0' && b <= '9' && kDigitColumn[mode] != nullptr) r = Replace((*kDigitColumn[mode])[b - '0']);
                break;
        }
        t.rules[b] = r;
    }
    for (int b = 0; b < 256; ++b) {
        const unsigned char up = Byte(UpCase(static_cast<char>(b)));
        t.passes[b] = kCharacterSet[up] && t.rules[up].kind == CleaningRule::Stays;
        const CleaningRule& rule = t.rules[up];
        const TextView written = !kCharacterSet[up]                   ? TextView()
                                 : rule.kind == CleaningRule::Stays   ? TextView(reinterpret_cast<const char*>(&up), 1)
                                 : rule.kind == CleaningRule::Removed ? TextView()
                                                                      : rule.replacement;
        t.full[b] = !kCharacterSet[up];
        t.quickCode[b] = {};
        for (std::size_t i = 0; i < written.size(); ++i) t.quickCode[b][i] = written[i];
        t.quickLength[b] = static_cast<unsigned char>(written.size());
    }
    return t;
}

const RuleTable& TableFor(int mode, bool sharpS) {
    static const auto tables = [] {
        std::array<RuleTable, 2 * kCleaningModeCount> all{};
        for (int m = 0; m < kCleaningModeCount; ++m) {
            all[2 * m] = BuildTable(m, false);
            all[2 * m + 1] = BuildTable(m, true);
        }
        return all;
    }();
    return tables[2 * mode + (sharpS ? 1 : 0)];
}

}  // namespace

bool InCleaningCharacterSet(unsigned char byte) { return kCharacterSet[byte]; }

CleaningRule CleaningRuleFor(unsigned char byte, int mode, bool sharpS) { return TableFor(mode, sharpS).rules[byte]; }

TextView DigitWord(char digit, int mode) {
    if (digit < '0' || digit > '9' || kDigitColumn[mode] == nullptr) return {};
    return (*kDigitColumn[mode])[digit - '0'];
}

// The scan walks a position p over the text, editing it in place. Here the
// text is kept as `done` (the characters before p), `pending` (characters
// inserted at p, the one at p last) and the unread input from `next`, so
// that every edit at p is O(1). Moving p back one place moves the last
// finished character onto `pending`.
Text CleanInputText(TextView text, int mode, bool sharpS, const StepObserver& observer) {
    assert(mode >= 0 && mode < kCleaningModeCount);
    const RuleTable& table = TableFor(mode, sharpS);
    Text done;
    done.reserve(text.size() + text.size() / 2);
    Text pending;
    std::size_t next = 0;
    const std::size_t n = text.size();

    auto restEmpty = [&] { return pending.empty() && next == n; };
    auto front = [&]() -> char { return pending.empty() ? text[next] : pending.back(); };
    auto setFront = [&](char c) {
        if (pending.empty()) {
            // The unread input is read-only: the changed character moves to pending.
            ++next;
            pending.push_back(c);
        } else {
            pending.back() = c;
        }
    };
    auto dropFront = [&] {
        if (pending.empty())
            ++next;
        else
            pending.pop_back();
    };
    auto advance = [&] {
        done.push_back(front());
        dropFront();
    };
    auto report = [&] {
        if (observer) observer(StepView(done, pending, text.substr(next)));
    };

    while (!restEmpty()) {
        if (pending.empty()) {
            // Runs of characters that only need raising take one step each.
            if (observer) {
                while (next < n && table.passes[Byte(text[next])]) {
                    done.push_back(UpCase(text[next++]));
                    report();
                }
            } else {
                // Written through a small buffer that stays in the cache.
                constexpr std::size_t kChunk = 1024;
                char buffer[kChunk * 8 + 8];
                const char* data = text.data();
                while (next < n) {
                    const std::size_t end = std::min(n, next + kChunk);
                    char* o = buffer;
                    std::size_t i = next;
                    for (; i < end; ++i) {
                        const unsigned char b = Byte(data[i]);
                        if (table.full[b]) break;
                        std::memcpy(o, table.quickCode[b].data(), 8);
                        o += table.quickLength[b];
                    }
                    done.append(buffer, static_cast<std::size_t>(o - buffer));
                    next = i;
                    if (i < end) break;
                }
            }
            if (next == n) break;
        }
        // Raise and filter the character at p.
        const char raised = UpCase(front());
        bool removed = false;
        if (!kCharacterSet[Byte(raised)]) {
            dropFront();
            removed = true;
        } else if (raised != front()) {
            setFront(raised);
        }
        if (done.empty() && restEmpty()) {
            report();
            break;
        }
        // The rule of the character that now stands at p.
        int move = 0;
        if (!restEmpty()) {
            const CleaningRule& rule = table.rules[Byte(front())];
            if (rule.kind == CleaningRule::Removed) {
                dropFront();
                move = -1;
            } else if (rule.kind == CleaningRule::Replaced) {
                dropFront();
                const TextView r = rule.replacement;
                // p moves onto the last character of the replacement.
                done.append(r.substr(0, r.size() - 1));
                pending.push_back(r.back());
            }
        }
        if (!removed) ++move;
        if (move < 0) {
            if (!done.empty()) {  // p never falls below the first position
                pending.push_back(done.back());
                done.pop_back();
            }
        } else if (move > 0) {
            advance();
        }
        report();
    }
    return done;
}

}  // namespace lettrix
