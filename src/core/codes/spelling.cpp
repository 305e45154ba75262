#include "core/codes/spelling.h"

#include "core/codes/code_table.h"

namespace lettrix {
namespace {

// One row per letter A to Z: international word, German word.
constexpr SpellingWords kSpellingTable[26] = {
    {"ALPHA ", "ANTON "},
    {"BETA ", "BERTA "},
    {"CHARLIE ", "C\xC4SAR "},
    {"DELTA ", "DORA "},
    {"ECHO ", "EMIL "},
    {"FOXTROTT ", "FRIEDRICH "},
    {"GOLF ", "GUSTAV "},
    {"HOTEL ", "HEINRICH "},
    {"INDIA ", "IDA "},
    {"JULIETT ", "JOHANN "},
    {"KILO ", "KONRAD "},
    {"LIMA ", "LUDWIG "},
    {"MIKE ", "MARTHA "},
    {"NOVEMBER ", "NORDPOL "},
    {"OSCAR ", "OTTO "},
    {"PAPA ", "PAULA "},
    {"QUEBEC ", "QUELLE "},
    {"ROMEO ", "RICHARD "},
    {"SIERRA ", "SIEGFRIED "},
    {"TANGO ", "THEODOR "},
    {"UNIFORM ", "ULLRICH "},
    {"VICTOR ", "VICTOR "},
    {"WHISKEY ", "WILHELM "},
    {"X-RAY ", "XANTIPPE "},
    {"YANKEE ", "YPSILON "},
    {"ZULU ", "ZEPPELIN "},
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

}  // namespace lettrix
