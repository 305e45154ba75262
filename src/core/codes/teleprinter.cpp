// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codes/teleprinter.h"

#include <cstdint>
#include <cstring>

#include "core/codes/code_table.h"
#include "core/codes/tokens.h"

namespace lettrix {
namespace {

struct TeleprinterRow {
    char character;
    TextView ccitt2;  // empty: no group
    TextView ccitt1;
};

// The letters case. The mirrored code is not listed: each of its groups is
// the CCITT-2 group of the same character read backwards.
constexpr TeleprinterRow kTeleprinterTable[] = {
    {' ', "00100", "10000"}, {'0', "", "01111"},      {'1', "", "00100"},      {'2', "", "00010"},
    {'3', "", "00001"},      {'4', "", "00101"},      {'5', "", "00111"},      {'6', "", "01100"},
    {'7', "", "01010"},      {'8', "", "01001"},      {'9', "", "01101"},      {'A', "11000", "00100"},
    {'B', "10011", "01001"}, {'C', "01110", "01101"}, {'D', "10010", "01111"}, {'E', "10000", "00010"},
    {'F', "10110", "01011"}, {'G', "01011", "01010"}, {'H', "00101", "01110"}, {'I', "01100", "00011"},
    {'J', "11010", "01100"}, {'K', "11110", "11100"}, {'L', "01001", "11110"}, {'M', "00111", "11010"},
    {'N', "00110", "11011"}, {'O', "00011", "00111"}, {'P', "01101", "11111"}, {'Q', "11101", "11101"},
    {'R', "01010", "11001"}, {'S', "10100", "10001"}, {'T', "00001", "10101"}, {'U', "11100", "00101"},
    {'V', "01111", "10111"}, {'W', "11001", "10011"}, {'X', "10111", "10010"}, {'Y', "10101", "00001"},
    {'Z', "10001", "10110"},
};

// The figures case of the International Telegraph Alphabet No. 2 (ITU-T
// S.1): the character (or its name) of each group. F, G and H are left to
// national use and have none here.
struct FigureRow {
    TextView reading;
    TextView group;
};
constexpr FigureRow kIta2Figures[] = {
    {"-", "11000"}, {"?", "10011"}, {":", "01110"}, {"<WRU>", "10010"}, {"3", "10000"},    {"8", "01100"},
    {"(", "11110"}, {")", "01001"}, {".", "00111"}, {",", "00110"},     {"9", "00011"},    {"0", "01101"},
    {"1", "11101"}, {"4", "01010"}, {"'", "10100"}, {"5", "00001"},     {"7", "11100"},    {"=", "01111"},
    {"2", "11001"}, {"/", "10111"}, {"6", "10101"}, {"+", "10001"},     {"\x07", "11010"},
};
constexpr TextView kBellReading = "<BELL>";

// ITA2 control groups (units 1 to 5).
constexpr unsigned kLtrs = 0x1F, kFigs = 0x1B, kCr = 0x02, kLf = 0x08, kNul = 0x00;
// CCITT-1 blanks (in the program's order of the units).
constexpr unsigned kLetterBlank = 0x10, kFigureBlank = 0x08;

unsigned ValueOf(TextView group) {
    unsigned value = 0;
    for (char c : group) value = (value << 1) | static_cast<unsigned>(c - '0');
    return value;
}

unsigned Mirror(unsigned value) {
    unsigned m = 0;
    for (int i = 0; i < 5; ++i) m |= ((value >> i) & 1u) << (4 - i);
    return m;
}

// What a group does in one case.
enum class Action : std::uint8_t { Unknown, Read, ToLetters, ToFigures, Cr, Lf, Nothing };
struct GroupMeaning {
    Action action = Action::Unknown;
    TextView reading;
};

struct CodeTables {
    ByteCodeTable<8> letters;  // the plain encoder: each group and one space
    // The figures encoder: for each byte its group (5 digits and a space) and
    // the case it needs (0 either, 1 letters, 2 figures, 3 a line break).
    std::array<std::array<char, 8>, 256> groups{};
    std::array<std::uint8_t, 256> needs{};
    std::array<bool, 256> writesPlain{};
    std::array<bool, 256> writesFigures{};
    GroupMeaning meanings[2][32]{};        // [figures case][value]
    std::array<char, 6> shiftGroups[2]{};  // to letters, to figures; with a space
    std::array<char, 12> lineBreak{};      // CR LF
    std::array<char, 256> characters{};    // backs the one-character readings
};

struct AllTables {
    CodeTables code[3];
};

void GroupText(unsigned value, bool mirrored, char* out) {
    if (mirrored) value = Mirror(value);
    for (int i = 0; i < 5; ++i) out[i] = static_cast<char>('0' + ((value >> (4 - i)) & 1u));
    out[5] = ' ';
}

void Build(CodeTables& t, TeleprinterCode code) {
    const bool mirrored = code == TeleprinterCode::Ccitt2Mirrored;
    const bool ccitt1 = code == TeleprinterCode::Ccitt1;
    for (int b = 0; b < 256; ++b) t.characters[static_cast<std::size_t>(b)] = static_cast<char>(b);
    auto reading = [&](char c) { return TextView(&t.characters[Byte(c)], 1); };
    auto setByte = [&](unsigned char b, unsigned value, std::uint8_t needs) {
        GroupText(value, mirrored, t.groups[b].data());
        t.needs[b] = needs;
        t.writesFigures[b] = true;
    };
    // Values are kept in the code's own orientation: the mirrored groups are
    // read as they are written.
    auto own = [&](unsigned value) { return mirrored ? Mirror(value) : value; };
    for (const auto& row : kTeleprinterTable) {
        const TextView group = ccitt1 ? row.ccitt1 : row.ccitt2;
        if (group.empty()) continue;
        const unsigned value = ValueOf(group);
        char text[6];
        GroupText(value, mirrored, text);
        t.letters.Set(Byte(row.character), TextView(text, 6));
        t.writesPlain[Byte(row.character)] = true;
        const bool digit = row.character >= '0' && row.character <= '9';
        if (!digit) t.meanings[0][own(value)] = {Action::Read, reading(row.character)};
        if (ccitt1 && digit) t.meanings[1][own(value)] = {Action::Read, reading(row.character)};
        if (row.character == ' ') {
            if (!ccitt1) {
                setByte(' ', value, 0);
                t.meanings[1][own(value)] = {Action::Read, reading(' ')};
            }
        } else {
            setByte(Byte(row.character), value, digit ? 2 : 1);
            if (row.character >= 'A' && row.character <= 'Z')
                setByte(static_cast<unsigned char>(row.character - 'A' + 'a'), value, 1);
        }
    }
    if (ccitt1) {
        GroupText(kLetterBlank, false, t.shiftGroups[0].data());
        GroupText(kFigureBlank, false, t.shiftGroups[1].data());
        t.meanings[0][kLetterBlank] = {Action::Read, reading(' ')};
        t.meanings[0][kFigureBlank] = {Action::ToFigures, {}};
        t.meanings[1][kFigureBlank] = {Action::Read, reading(' ')};
        t.meanings[1][kLetterBlank] = {Action::ToLetters, {}};
        t.writesFigures[' '] = true;
        t.needs[' '] = 4;  // the blank of the current case
        return;
    }
    for (const FigureRow& row : kIta2Figures) {
        const unsigned value = ValueOf(row.group);
        const char c = row.reading.size() == 1 ? row.reading[0] : 0;
        t.meanings[1][own(value)] = {Action::Read, c == '\x07' ? kBellReading : row.reading};
        if (c != 0) setByte(Byte(c), value, 2);
    }
    GroupText(kLtrs, mirrored, t.shiftGroups[0].data());
    GroupText(kFigs, mirrored, t.shiftGroups[1].data());
    GroupText(kCr, mirrored, t.lineBreak.data());
    GroupText(kLf, mirrored, t.lineBreak.data() + 6);
    for (int c = 0; c < 2; ++c) {
        t.meanings[c][own(kLtrs)] = {Action::ToLetters, {}};
        t.meanings[c][own(kFigs)] = {Action::ToFigures, {}};
        t.meanings[c][own(kCr)] = {Action::Cr, {}};
        t.meanings[c][own(kLf)] = {Action::Lf, {}};
        t.meanings[c][own(kNul)] = {Action::Nothing, {}};
    }
    for (unsigned char b : {static_cast<unsigned char>('\r'), static_cast<unsigned char>('\n')}) {
        t.needs[b] = 3;
        t.writesFigures[b] = true;
    }
}

const AllTables& Tables() {
    static const AllTables tables = [] {
        AllTables t;
        for (int c = 0; c < 3; ++c) Build(t.code[c], static_cast<TeleprinterCode>(c));
        return t;
    }();
    return tables;
}

const CodeTables& TablesOf(TeleprinterCode code) { return Tables().code[static_cast<int>(code)]; }

}  // namespace

TextView TeleprinterGroup(TeleprinterCode code, char c) {
    const TextView group = TablesOf(code).letters[Byte(c)];
    return group.empty() ? group : group.substr(0, 5);
}

TextView TeleprinterFigureGroup(TeleprinterCode code, char c) {
    const CodeTables& t = TablesOf(code);
    if (t.needs[Byte(c)] != 2 || (c >= 'a' && c <= 'z')) return {};
    return TextView(t.groups[Byte(c)].data(), 5);
}

Text EncodeTeleprinter(TextView text, std::size_t count, TeleprinterCode code) {
    Text out;
    TablesOf(code).letters.AppendCodes(Prefix(text, count), out);
    return out;
}

std::array<bool, 256> TeleprinterWrites(TeleprinterCode code, bool figures) {
    const CodeTables& t = TablesOf(code);
    return figures ? t.writesFigures : t.writesPlain;
}

namespace {

// The figures encoder as a table: for each state (bit 0 the figures case,
// bit 1 just after a CR) and byte, what it writes (a shift and a group, or
// CR LF: at most 12 bytes, padded to 16) and the next state.
struct FiguresStep {
    std::array<char, 16> bytes{};
    std::uint8_t length = 0;
    std::uint8_t next = 0;
};
using FiguresSteps = std::array<std::array<FiguresStep, 256>, 4>;

const FiguresSteps& StepsOf(TeleprinterCode code) {
    static const std::array<FiguresSteps, 3> all = [] {
        std::array<FiguresSteps, 3> tables{};
        for (int c = 0; c < 3; ++c) {
            const CodeTables& t = TablesOf(static_cast<TeleprinterCode>(c));
            for (unsigned state = 0; state < 4; ++state)
                for (unsigned b = 0; b < 256; ++b) {
                    FiguresStep& step = tables[static_cast<std::size_t>(c)][state][b];
                    bool figures = (state & 1u) != 0;
                    const bool afterCr = (state & 2u) != 0;
                    auto put = [&](const char* group, std::size_t n) {
                        std::memcpy(step.bytes.data() + step.length, group, n);
                        step.length = static_cast<std::uint8_t>(step.length + n);
                    };
                    const std::uint8_t needs = t.needs[b];
                    if (needs == 3) {
                        // CR, LF and CR LF are one line break each.
                        if (!(b == '\n' && afterCr)) put(t.lineBreak.data(), 12);
                        step.next = static_cast<std::uint8_t>((figures ? 1u : 0u) | (b == '\r' ? 2u : 0u));
                        continue;
                    }
                    if (!t.writesFigures[b]) {
                        step.next = static_cast<std::uint8_t>(figures ? 1u : 0u);
                        continue;
                    }
                    if (needs == 4) {
                        put(t.shiftGroups[figures ? 1 : 0].data(), 6);  // the blank of the case
                    } else {
                        if (needs != 0 && (needs == 2) != figures) {
                            figures = needs == 2;
                            put(t.shiftGroups[figures ? 1 : 0].data(), 6);
                        }
                        put(t.groups[b].data(), 6);
                    }
                    step.next = static_cast<std::uint8_t>(figures ? 1u : 0u);
                }
        }
        return tables;
    }();
    return all[static_cast<std::size_t>(code)];
}

}  // namespace

void TeleprinterFiguresEncoder::Feed(TextView piece, Text& out) {
    const FiguresSteps& steps = StepsOf(code_);
    // The state lives in a local: the writes through `p` could alias members.
    unsigned state = (figures_ ? 1u : 0u) | (afterCr_ ? 2u : 0u);
    constexpr std::size_t kChunk = 1024;
    char buffer[kChunk * 12 + 16];
    for (std::size_t at = 0; at < piece.size(); at += kChunk) {
        const TextView chunk = piece.substr(at, kChunk);
        char* p = buffer;
        for (char c : chunk) {
            const FiguresStep& step = steps[state][Byte(c)];
            std::memcpy(p, step.bytes.data(), 16);
            p += step.length;
            state = step.next;
        }
        out.append(buffer, static_cast<std::size_t>(p - buffer));
    }
    figures_ = (state & 1u) != 0;
    afterCr_ = (state & 2u) != 0;
}

Text EncodeTeleprinterFigures(TextView text, TeleprinterCode code) {
    TeleprinterFiguresEncoder encoder(code);
    Text out;
    out.reserve(text.size() * 7 + 16);
    encoder.Feed(text, out);
    return out;
}

DecodedText DecodeTeleprinter(TextView text, TeleprinterCode code) {
    static constexpr Separators kSeparators(" \t");
    const CodeTables& t = TablesOf(code);
    DecodedText out;
    out.text.reserve(text.size() / 6 + 16);
    int figures = 0;
    bool afterCr = false;
    ScanTokens(
        WithoutTrailingBlanks(text), kSeparators,
        [&](TextView token) {
            unsigned value = 0;
            bool valid = token.size() == 5;
            for (char c : token) {
                valid &= c == '0' || c == '1';
                value = (value << 1) | (static_cast<unsigned>(c) & 1u);
            }
            const GroupMeaning m = valid ? t.meanings[figures][value & 0x1Fu] : GroupMeaning{};
            const bool wasCr = afterCr;
            afterCr = false;
            switch (m.action) {
                case Action::Unknown:
                    AppendUnknown(token, out.text);
                    ++out.unknown;
                    return;
                case Action::Read: out.text.append(m.reading); break;
                case Action::ToLetters: figures = 0; break;
                case Action::ToFigures: figures = 1; break;
                case Action::Cr:
                    if (!wasCr) out.text.append("\r\n");
                    afterCr = true;
                    break;
                case Action::Lf:
                    if (!wasCr) out.text.append("\r\n");
                    break;
                case Action::Nothing: break;
            }
            ++out.known;
        },
        [&](char c) {
            afterCr = false;
            out.text.push_back(c);
        });
    // Like a line break at the end of the input, CR and LF groups there add
    // no line.
    while (out.text.size() >= 2 && out.text.compare(out.text.size() - 2, 2, "\r\n") == 0)
        out.text.resize(out.text.size() - 2);
    return out;
}

}  // namespace lettrix
