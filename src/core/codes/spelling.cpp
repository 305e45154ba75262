// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codes/spelling.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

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

// The standard lists, one word per character (capitals, as the program's
// lists write them).
struct ListRow {
    char character;
    TextView icao, din1983, din2022;
};
constexpr ListRow kStandardLists[] = {
    {'A', "ALFA ", "ANTON ", "AACHEN "},
    {'B', "BRAVO ", "BERTA ", "BERLIN "},
    {'C', "CHARLIE ", "C\xC4SAR ", "CHEMNITZ "},
    {'D', "DELTA ", "DORA ", "D\xDCSSELDORF "},
    {'E', "ECHO ", "EMIL ", "ESSEN "},
    {'F', "FOXTROT ", "FRIEDRICH ", "FRANKFURT "},
    {'G', "GOLF ", "GUSTAV ", "GOSLAR "},
    {'H', "HOTEL ", "HEINRICH ", "HAMBURG "},
    {'I', "INDIA ", "IDA ", "INGELHEIM "},
    {'J', "JULIETT ", "JULIUS ", "JENA "},
    {'K', "KILO ", "KAUFMANN ", "K\xD6LN "},
    {'L', "LIMA ", "LUDWIG ", "LEIPZIG "},
    {'M', "MIKE ", "MARTHA ", "M\xDCNCHEN "},
    {'N', "NOVEMBER ", "NORDPOL ", "N\xDCRNBERG "},
    {'O', "OSCAR ", "OTTO ", "OFFENBACH "},
    {'P', "PAPA ", "PAULA ", "POTSDAM "},
    {'Q', "QUEBEC ", "QUELLE ", "QUICKBORN "},
    {'R', "ROMEO ", "RICHARD ", "ROSTOCK "},
    {'S', "SIERRA ", "SAMUEL ", "SALZWEDEL "},
    {'T', "TANGO ", "THEODOR ",
     "T\xDC"
     "BINGEN "},
    {'U', "UNIFORM ", "ULRICH ", "UNNA "},
    {'V', "VICTOR ", "VIKTOR ", "V\xD6LKLINGEN "},
    {'W', "WHISKEY ", "WILHELM ", "WUPPERTAL "},
    {'X', "X-RAY ", "XANTHIPPE ", "XANTEN "},
    {'Y', "YANKEE ", "YPSILON ", "YPSILON "},
    {'Z', "ZULU ", "ZACHARIAS ", "ZWICKAU "},
    {'\xC4', "", "\xC4RGER ", "UMLAUT AACHEN "},
    {'\xD6', "", "\xD6KONOM ", "UMLAUT OFFENBACH "},
    {'\xDC', "",
     "\xDC"
     "BERMUT ",
     "UMLAUT UNNA "},
    {'\xDF', "", "ESZETT ", "ESZETT "},
};

// Further words the decoder reads: other spellings of the ICAO words and the
// DIN 5009 words for letter groups.
struct Reading {
    TextView word;
    TextView text;
};
// DIN 5009 of 1983 spells the letter groups CH and SCH as one word each.
constexpr TextView kCharlotte = "CHARLOTTE ";
constexpr TextView kSchule = "SCHULE ";
constexpr Reading kFurtherReadings[] = {
    {"ALPHA", "A"}, {"JULIET", "J"}, {"XRAY", "X"}, {"WHISKY", "W"}, {kCharlotte, "CH"}, {kSchule, "SCH"},
};
// DIN 5009:2022 spells an umlaut as UMLAUT and the city of its vowel.
constexpr TextView kUmlautWord = "UMLAUT";

// The character of each byte, backing the one-character readings.
constexpr std::array<char, 256> kBytes = [] {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = static_cast<char>(b);
    return t;
}();
TextView ReadingOf(char c) { return TextView(&kBytes[Byte(c)], 1); }

// How a character is typed without umlauts: \xC4 as AE, \xDF as SS.
TextView UmlautFree(const char& c) {
    switch (c) {
        case '\xC4': return "AE";
        case '\xD6': return "OE";
        case '\xDC': return "UE";
        case '\xDF': return "SS";
        default: return TextView(&c, 1);
    }
}

// The words by length and first letter: each bucket is a run of `entries`.
constexpr std::size_t kLongestWord = 15;
struct WordEntry {
    TextView word;  // without the trailing space
    TextView text;
};
struct WordIndex {
    std::vector<WordEntry> entries;
    std::deque<Text> spellings;  // backs the words written without umlauts
    std::array<std::array<std::pair<std::uint16_t, std::uint16_t>, 256>, kLongestWord + 1> buckets{};
};

const WordIndex& Index() {
    static const WordIndex index = [] {
        WordIndex t;
        auto add = [&](TextView word, TextView text) {
            while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
            if (word.empty() || word.find(' ') != TextView::npos) return;  // "UMLAUT AACHEN" is read in two
            for (const WordEntry& e : t.entries)
                if (e.word == word) return;  // VICTOR is in two lists
            t.entries.push_back({word, text});
        };
        for (int i = 0; i < 26; ++i) {
            const TextView letter = ReadingOf(static_cast<char>('A' + i));
            add(kSpellingTable[i].international, letter);
            add(kSpellingTable[i].german, letter);
        }
        for (const ListRow& row : kStandardLists)
            for (TextView word : {row.icao, row.din1983, row.din2022}) add(word, ReadingOf(row.character));
        for (const Reading& r : kFurtherReadings) add(r.word, r.text);
        // The same words as typed without umlauts: CAESAR, KOELN, DUESSELDORF.
        for (std::size_t i = 0, n = t.entries.size(); i < n; ++i) {
            Text plain;
            for (char c : t.entries[i].word) plain += UmlautFree(c);
            if (plain != t.entries[i].word) add(t.spellings.emplace_back(std::move(plain)), t.entries[i].text);
        }
        std::stable_sort(t.entries.begin(), t.entries.end(), [](const WordEntry& a, const WordEntry& b) {
            return a.word.size() != b.word.size() ? a.word.size() < b.word.size() : Byte(a.word[0]) < Byte(b.word[0]);
        });
        for (std::size_t i = 0; i < t.entries.size(); ++i) {
            auto& bucket = t.buckets[t.entries[i].word.size()][Byte(t.entries[i].word[0])];
            if (bucket.first == bucket.second) bucket.first = static_cast<std::uint16_t>(i);
            bucket.second = static_cast<std::uint16_t>(i + 1);
        }
        return t;
    }();
    return index;
}

// What `token` spells, or an empty view.
TextView ReadingOf(const WordIndex& index, TextView token) {
    if (token.size() > kLongestWord || token.empty()) return {};
    const auto [begin, end] = index.buckets[token.size()][Byte(FoldCase(token[0]))];
    for (std::size_t e = begin; e < end; ++e) {
        const TextView word = index.entries[e].word;
        bool same = true;
        for (std::size_t i = 1; i < token.size(); ++i) same &= FoldCase(token[i]) == word[i];
        if (same) return index.entries[e].text;
    }
    return {};
}

bool IsUmlautWord(TextView token) {
    if (token.size() != kUmlautWord.size()) return false;
    for (std::size_t i = 0; i < token.size(); ++i)
        if (FoldCase(token[i]) != kUmlautWord[i]) return false;
    return true;
}

// The umlaut that "UMLAUT" and `reading` (the vowel's city) spell, or 0.
char UmlautOf(TextView reading) {
    if (reading == "A") return '\xC4';
    if (reading == "O") return '\xD6';
    if (reading == "U") return '\xDC';
    return 0;
}

// The umlaut of "UMLAUT-AACHEN" (any case), or 0.
char HyphenedUmlautOf(const WordIndex& index, TextView token) {
    const std::size_t hyphen = kUmlautWord.size();
    if (token.size() <= hyphen + 1 || token[hyphen] != '-' || !IsUmlautWord(token.substr(0, hyphen))) return 0;
    return UmlautOf(ReadingOf(index, token.substr(hyphen + 1)));
}

struct ListTables {
    ByteCodeTable<24> codes;
    std::array<bool, 256> writes{};
};

const ListTables& ListTablesOf(SpellingList list) {
    static const std::array<ListTables, 5> all = [] {
        std::array<ListTables, 5> t{};
        for (int i = 0; i < 26; ++i) {
            const auto letter = static_cast<unsigned char>('A' + i);
            t[0].codes.Set(letter, kSpellingTable[i].international);
            t[1].codes.Set(letter, kSpellingTable[i].german);
            t[0].writes[letter] = t[1].writes[letter] = true;
        }
        for (const ListRow& row : kStandardLists) {
            const TextView words[3] = {row.icao, row.din1983, row.din2022};
            for (std::size_t l = 0; l < 3; ++l) {
                if (words[l].empty()) continue;
                ListTables& lt = t[l + 2];
                const unsigned char b = Byte(row.character);
                // Small letters are spelled as their capitals (\xDF has none).
                const unsigned char small = b == 0xDF ? b : static_cast<unsigned char>(b + 0x20);
                for (unsigned char c : {b, small}) {
                    lt.codes.Set(c, words[l]);
                    lt.writes[c] = true;
                }
            }
        }
        return t;
    }();
    return all[static_cast<std::size_t>(list)];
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

TextView SpellingWordIn(SpellingList list, char c) { return ListTablesOf(list).codes[Byte(c)]; }

Text SpellInList(TextView text, SpellingList list) {
    Text out;
    SpellingEncoder encoder(list);
    encoder.Feed(text, out);
    encoder.Finish(out);
    return out;
}

// The letters that may start a letter group of DIN 5009 of 1983.
constexpr std::array<bool, 256> kGroupStart = [] {
    std::array<bool, 256> t{};
    t['S'] = t['s'] = t['C'] = t['c'] = true;
    return t;
}();

void SpellingEncoder::Encode(TextView text, bool last, Text& out) {
    const ByteCodeTable<24>& codes = ListTablesOf(list_).codes;
    if (list_ != SpellingList::Din5009) {
        codes.AppendCodes(text, out);
        return;
    }
    // Every S and C looks at the letters after it; -1: the text ends before
    // they decide.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; };
    auto groupAt = [&](std::size_t i) -> int {
        const std::size_t length = upper(text[i]) == 'S' ? 3 : 2;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= text.size()) return last ? 0 : -1;
            if (upper(text[i + k]) != (length - k == 2 ? 'C' : 'H')) return 0;
        }
        return static_cast<int>(length);
    };
    out.reserve(out.size() + codes.CodedLength(CountBytes(text)));  // the groups write less
    // The runs between the letters S and C go through the table at once.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!kGroupStart[Byte(text[i])]) continue;
        const int group = groupAt(i);
        if (group == 0) continue;
        codes.AppendCodes(text.substr(run, i - run), 0, out);
        if (group < 0) {
            carry_.assign(text.substr(i));
            return;
        }
        out.append(group == 3 ? kSchule : kCharlotte);
        i += static_cast<std::size_t>(group) - 1;
        run = i + 1;
    }
    codes.AppendCodes(text.substr(run), 0, out);
}

void SpellingEncoder::Feed(TextView piece, Text& out) {
    if (carry_.empty()) {
        Encode(piece, false, out);
        return;
    }
    Text joined = std::move(carry_);
    carry_.clear();
    joined.append(piece);
    Encode(joined, false, out);
}

void SpellingEncoder::Finish(Text& out) {
    Text rest = std::move(carry_);
    carry_.clear();
    Encode(rest, true, out);
}

std::array<bool, 256> SpellingWrites(SpellingList list) { return ListTablesOf(list).writes; }

DecodedText DecodeSpelling(TextView text) {
    static constexpr Separators kSeparators(" \t,");
    const WordIndex& index = Index();
    DecodedText out;
    out.text.reserve(text.size() / 5 + 16);
    // An UMLAUT waiting for the city after it, and the line breaks between.
    TextView umlaut;
    Text breaks;
    auto flush = [&] {
        if (!umlaut.empty()) {
            AppendUnknown(umlaut, out.text);
            ++out.unknown;
            umlaut = {};
        }
        out.text += breaks;
        breaks.clear();
    };
    auto known = [&](TextView letters) {
        out.text.append(letters);
        ++out.known;
    };
    ScanTokens(
        WithoutTrailingBlanks(text), kSeparators,
        [&](TextView token) {
            const TextView reading = ReadingOf(index, token);
            if (!umlaut.empty()) {
                if (const char u = UmlautOf(reading); u != 0) {
                    umlaut = {};
                    known(TextView(&u, 1));
                    flush();
                    return;
                }
            }
            flush();
            if (!reading.empty()) {
                known(reading);
            } else if (IsUmlautWord(token)) {
                umlaut = token;
            } else if (const char u = HyphenedUmlautOf(index, token); u != 0) {
                known(TextView(&u, 1));
            } else {
                AppendUnknown(token, out.text);
                ++out.unknown;
            }
        },
        [&](char c) {
            if (umlaut.empty())
                out.text.push_back(c);
            else
                breaks.push_back(c);  // the city may follow on the next line
        });
    flush();
    return out;
}

}  // namespace lettrix
