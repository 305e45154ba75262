// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codes/spelling.h"

#include <array>

#include "core/codes/code_table.h"
#include "core/codes/tokens.h"

namespace lettrix {
namespace {

// One row per letter A to Z: international word, German word.
constexpr SpellingWords kSpellingTable[26] = {
    {"ALPHA ", "ANTON "},     {"BETA ", "BERTA "},         {"CHARLIE ", "C\xC4SAR "}, {"DELTA ", "DORA "},
    {"ECHO ", "EMIL "},       {"FOXTROTT ", "FRIEDRICH "}, {"GOLF ", "GUSTAV "},      {"HOTEL ", "HEINRICH "},
    {"INDIA ", "IDA "},       {"JULIETT ", "JOHANN "},     {"KILO ", "KONRAD "},      {"LIMA ", "LUDWIG "},
    {"MIKE ", "MARTHA "},     {"NOVEMBER ", "NORDPOL "},   {"OSCAR ", "OTTO "},       {"PAPA ", "PAULA "},
    {"QUEBEC ", "QUELLE "},   {"ROMEO ", "RICHARD "},      {"SIERRA ", "SIEGFRIED "}, {"TANGO ", "THEODOR "},
    {"UNIFORM ", "ULLRICH "}, {"VICTOR ", "VICTOR "},      {"WHISKEY ", "WILHELM "},  {"X-RAY ", "XANTIPPE "},
    {"YANKEE ", "YPSILON "},  {"ZULU ", "ZEPPELIN "},
};

struct SpellingCodes {
    ByteCodeTable<16> international;
    ByteCodeTable<16> german;
};

const SpellingCodes& Codes() {
    static const SpellingCodes codes = [] {
        SpellingCodes t;
        for (int i = 0; i < 26; ++i) {
            const auto letter = static_cast<unsigned char>('A' + i);
            t.international.Set(letter, kSpellingTable[i].international);
            t.german.Set(letter, kSpellingTable[i].german);
        }
        return t;
    }();
    return codes;
}

// Upper case for the letters of Windows-1252 that the words use: a-z and
// the accented small letters (0xE0-0xFE but the division sign).
constexpr std::array<char, 256> kFolded = [] {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const bool small = (b >= 'a' && b <= 'z') || (b >= 0xE0 && b != 0xF7 && b != 0xFF);
        t[static_cast<std::size_t>(b)] = static_cast<char>(small ? b - 0x20 : b);
    }
    return t;
}();
inline char FoldCase(char c) { return kFolded[Byte(c)]; }

// The words by length and first letter: each slot holds the few words
// starting so, with their letter.
constexpr std::size_t kLongestWord = 15;
struct WordEntry {
    TextView word;  // without the trailing space
    char letter;
};
struct WordIndex {
    std::array<std::array<std::array<WordEntry, 3>, 26>, kLongestWord + 1> slots{};
};

const WordIndex& Index() {
    static const WordIndex index = [] {
        WordIndex t;
        for (int i = 0; i < 26; ++i)
            for (TextView word : {kSpellingTable[i].international, kSpellingTable[i].german}) {
                word.remove_suffix(1);
                auto& slot = t.slots[word.size()][static_cast<std::size_t>(word[0] - 'A')];
                for (auto& entry : slot) {
                    if (entry.word == word) break;  // VICTOR is in both
                    if (entry.word.empty()) {
                        entry = {word, static_cast<char>('A' + i)};
                        break;
                    }
                }
            }
        return t;
    }();
    return index;
}

// The letter `token` spells, or 0.
char LetterOf(const WordIndex& index, TextView token) {
    if (token.size() > kLongestWord || token.empty()) return 0;
    const char first = FoldCase(token[0]);
    if (first < 'A' || first > 'Z') return 0;
    for (const WordEntry& entry : index.slots[token.size()][static_cast<std::size_t>(first - 'A')]) {
        if (entry.word.empty()) return 0;
        bool same = true;
        for (std::size_t i = 1; i < token.size(); ++i) same &= FoldCase(token[i]) == entry.word[i];
        if (same) return entry.letter;
    }
    return 0;
}

}  // namespace

SpellingWords SpellingWordsOf(char c) {
    if (c < 'A' || c > 'Z') return {};
    return kSpellingTable[c - 'A'];
}

TwoTexts SpellText(TextView text, std::size_t count) {
    const TextView part = Prefix(text, count);
    const SpellingCodes& codes = Codes();
    const ByteCounts counts = CountBytes(part);
    TwoTexts out;
    codes.international.AppendCodes(part, codes.international.CodedLength(counts), out.first);
    codes.german.AppendCodes(part, codes.german.CodedLength(counts), out.second);
    return out;
}

Text SpellColumn(TextView text, std::size_t count, bool german) {
    const TextView part = Prefix(text, count);
    const SpellingCodes& codes = Codes();
    Text out;
    (german ? codes.german : codes.international).AppendCodes(part, out);
    return out;
}

DecodedText DecodeSpelling(TextView text) {
    static constexpr Separators kSeparators(" \t,");
    const WordIndex& index = Index();
    return DecodeTokens(text, kSeparators, text.size() / 5 + 16,
                        [&](TextView token) { return LetterOf(index, token); });
}

}  // namespace lettrix
