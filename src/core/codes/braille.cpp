// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codes/braille.h"

#include <algorithm>
#include <cstring>

#include "core/codes/tokens.h"
#include "core/utf8_input.h"

namespace lettrix {
namespace {

// Cells of the letters A-Z.
constexpr std::array<std::uint8_t, 26> kLetters = {
    DotsOf("1"),    DotsOf("12"),   DotsOf("14"),    DotsOf("145"),   DotsOf("15"),   DotsOf("124"),  DotsOf("1245"),
    DotsOf("125"),  DotsOf("24"),   DotsOf("245"),   DotsOf("13"),    DotsOf("123"),  DotsOf("134"),  DotsOf("1345"),
    DotsOf("135"),  DotsOf("1234"), DotsOf("12345"), DotsOf("1235"),  DotsOf("234"),  DotsOf("2345"), DotsOf("136"),
    DotsOf("1236"), DotsOf("2456"), DotsOf("1346"),  DotsOf("13456"), DotsOf("1356"),
};

struct CellRow {
    char character;
    std::uint8_t cell;
};
// The umlauts, \xDF and the marks of the German Basisschrift; the German
// quotation marks (the low opening \x84, the high closing \x93) as '"'.
constexpr CellRow kOtherCells[] = {
    {'\xC4', DotsOf("345")}, {'\xD6', DotsOf("246")}, {'\xDC', DotsOf("1256")}, {'\xDF', DotsOf("2346")},
    {'.', DotsOf("3")},      {',', DotsOf("2")},      {';', DotsOf("23")},      {':', DotsOf("25")},
    {'?', DotsOf("26")},     {'!', DotsOf("235")},    {'-', DotsOf("36")},      {'(', DotsOf("2356")},
    {')', DotsOf("2356")},   {'"', DotsOf("236")},    {'\x84', DotsOf("236")},  {'\x93', DotsOf("356")},
};
constexpr std::uint8_t kClosingQuote = DotsOf("356");
constexpr std::uint8_t kParenthesis = DotsOf("2356");
constexpr std::uint8_t kComma = DotsOf("2");
constexpr std::uint8_t kPeriod = DotsOf("3");

// The letter groups German Braille writes as one cell.
struct GroupRow {
    TextView letters;
    std::uint8_t cell;
};
constexpr GroupRow kGroups[] = {
    {"SCH", DotsOf("156")},  {"AU", DotsOf("16")},  {"EU", DotsOf("126")},  {"EI", DotsOf("146")},
    {"\xC4U", DotsOf("34")}, {"IE", DotsOf("346")}, {"CH", DotsOf("1456")}, {"ST", DotsOf("23456")},
};

// Upper case for a-z and the small umlauts.
constexpr std::array<char, 256> kCapital = [] {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) {
        int c = b;
        if ((b >= 'a' && b <= 'z') || b == 0xE4 || b == 0xF6 || b == 0xFC) c = b - 0x20;
        t[static_cast<std::size_t>(b)] = static_cast<char>(c);
    }
    return t;
}();
inline char Capital(char c) { return kCapital[Byte(c)]; }

// How the encoder treats each byte.
enum Kind : std::uint8_t { kNone, kCell, kDigit, kSpace, kCr, kLf, kSlash, kQuote };

struct Tables {
    std::array<std::uint8_t, 256> cell{};  // the cell of kCell and kDigit bytes
    std::array<Kind, 256> kind{};
    std::array<bool, 256> groupStart{};  // the first letter of a group
    std::array<bool, 64> letterAtoJ{};   // the cells of A-J, digits after a number sign
    std::array<TextView, 64> reading{};  // the single cells' characters
    std::array<char, 64> digit{};
    // Each cell as it is written, padded to 8 bytes.
    std::array<std::array<char, 8>, 64> dots{}, unicode{};
    std::array<std::uint8_t, 64> dotsLength{};
    std::array<char, 256> characters{};  // backs the one-character readings
};

const Tables& TablesOnce() {
    static const Tables tables = [] {
        Tables t;
        for (int b = 0; b < 256; ++b) t.characters[static_cast<std::size_t>(b)] = static_cast<char>(b);
        auto setCell = [&](char c, std::uint8_t cell) {
            for (int b = 0; b < 256; ++b)
                if (Capital(static_cast<char>(b)) == c) {
                    t.cell[static_cast<std::size_t>(b)] = cell;
                    t.kind[static_cast<std::size_t>(b)] = kCell;
                }
            if (t.reading[cell].empty()) t.reading[cell] = TextView(&t.characters[Byte(c)], 1);
        };
        for (int i = 0; i < 26; ++i) setCell(static_cast<char>('A' + i), kLetters[static_cast<std::size_t>(i)]);
        for (const CellRow& row : kOtherCells) setCell(row.character, row.cell);
        t.reading[kParenthesis] = {};  // by turns, see the decoder
        t.reading[kClosingQuote] = TextView(&t.characters['"'], 1);
        t.kind['"'] = kQuote;
        for (int d = 0; d < 10; ++d) {
            const std::uint8_t cell = kLetters[static_cast<std::size_t>(d == 0 ? 9 : d - 1)];
            const std::size_t digit = static_cast<std::size_t>('0') + static_cast<std::size_t>(d);
            t.cell[digit] = cell;
            t.kind[digit] = kDigit;
            t.letterAtoJ[cell] = true;
            t.digit[cell] = static_cast<char>('0' + d);
        }
        for (const GroupRow& g : kGroups) {
            t.reading[g.cell] = g.letters;
            for (int b = 0; b < 256; ++b)
                if (Capital(static_cast<char>(b)) == g.letters[0]) t.groupStart[static_cast<std::size_t>(b)] = true;
        }
        t.kind[' '] = kSpace;
        t.kind['\r'] = kCr;
        t.kind['\n'] = kLf;
        t.kind['/'] = kSlash;
        for (unsigned cell = 0; cell < 64; ++cell) {
            std::size_t n = 0;
            for (int dot = 0; dot < 6; ++dot)
                if ((cell >> dot) & 1u) t.dots[cell][n++] = static_cast<char>('1' + dot);
            t.dots[cell][n++] = ' ';
            t.dotsLength[cell] = static_cast<std::uint8_t>(n);
            // U+2800 + cell: E2 A0..A3 80..BF
            t.unicode[cell] = {'\xE2', static_cast<char>(0xA0 | (cell >> 6)), static_cast<char>(0x80 | (cell & 0x3F))};
        }
        return t;
    }();
    return tables;
}

// The group that starts at text[0], or nullptr.
const GroupRow* GroupAt(TextView text) {
    for (const GroupRow& g : kGroups) {
        if (text.size() < g.letters.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < g.letters.size(); ++i) same &= Capital(text[i]) == g.letters[i];
        if (same) return &g;
    }
    return nullptr;
}

}  // namespace

std::uint8_t BrailleCell(char c) {
    const Tables& t = TablesOnce();
    return t.kind[Byte(c)] == kCell ? t.cell[Byte(c)] : 0;
}

std::array<bool, 256> BrailleWrites() {
    const Tables& t = TablesOnce();
    std::array<bool, 256> writes{};
    for (std::size_t b = 0; b < 256; ++b) writes[b] = t.kind[b] != kNone;
    return writes;
}

void BrailleEncoder::Feed(TextView piece, std::string& out) {
    if (carry_.empty()) {
        Encode(piece, false, out);
    } else {
        Text joined = std::move(carry_);
        carry_.clear();
        joined.append(piece);
        Encode(joined, false, out);
    }
}

void BrailleEncoder::Finish(std::string& out) {
    Text rest = std::move(carry_);
    carry_.clear();
    Encode(rest, true, out);
}

namespace {

// What the encoder writes for a byte (or a letter group) in each state
// (inside a number or not): the cells as they are written, padded to 16
// bytes, and the next state.
struct Step {
    std::array<char, 16> bytes{};
    std::uint8_t length = 0;
    std::uint8_t next = 0;
};

// The letter groups found without a branch: the first letter's column, the
// second letter's row, and for S C whether an H follows. Group 0 is none;
// 1 to 8 are the rows of kGroups in the order below.
enum GroupId : std::uint8_t { kNoGroup, kAu, kEu, kEi, kAeu, kIe, kCh, kSt, kSch };
constexpr std::array<std::uint8_t, 9> kGroupLength = {1, 2, 2, 2, 2, 2, 2, 2, 3};
constexpr std::array<TextView, 9> kGroupLetters = {"", "AU", "EU", "EI", "\xC4U", "IE", "CH", "ST", "SCH"};

struct EncoderTables {
    std::array<std::array<Step, 256>, 2> steps;     // [number][byte]
    std::array<std::array<Step, 9>, 2> groupSteps;  // [number][group]
    std::array<std::uint8_t, 256> first{}, second{};
    std::array<bool, 256> isH{}, quote{};
    std::array<std::array<std::uint8_t, 8>, 8> group{};  // [first][second]
};

const EncoderTables& Steps(BrailleForm form) {
    static const std::array<EncoderTables, 2> all = [] {
        std::array<EncoderTables, 2> tables{};
        const Tables& t = TablesOnce();
        for (int k = 0; k < 2; ++k) {
            const bool dots = k == 0;
            EncoderTables& e = tables[static_cast<std::size_t>(k)];
            auto put = [&](Step& step, std::uint8_t cell) {
                const std::size_t n = dots ? t.dotsLength[cell] : 3;
                std::memcpy(step.bytes.data() + step.length, (dots ? t.dots : t.unicode)[cell].data(), n);
                step.length = static_cast<std::uint8_t>(step.length + n);
            };
            auto text = [&](Step& step, TextView bytes) {
                std::memcpy(step.bytes.data() + step.length, bytes.data(), bytes.size());
                step.length = static_cast<std::uint8_t>(step.length + bytes.size());
            };
            for (int number = 0; number < 2; ++number) {
                for (int b = 0; b < 256; ++b) {
                    Step& step = e.steps[static_cast<std::size_t>(number)][static_cast<std::size_t>(b)];
                    const std::uint8_t cell = t.cell[static_cast<std::size_t>(b)];
                    switch (t.kind[static_cast<std::size_t>(b)]) {
                        case kNone: step.next = static_cast<std::uint8_t>(number); break;  // leaves no trace
                        case kDigit:
                            if (number == 0) put(step, kBrailleNumberSign);
                            put(step, cell);
                            step.next = 1;
                            break;
                        case kCell:
                            if (number != 0 && (cell == kComma || cell == kPeriod)) {
                                put(step, cell);
                                step.next = 1;
                                break;
                            }
                            if (number != 0 && t.letterAtoJ[cell]) put(step, kBrailleLetterSign);
                            put(step, cell);
                            break;
                        case kQuote: break;  // by turns, outside the table
                        case kSlash:
                            put(step, kBrailleSlashFirst);
                            put(step, kBrailleSlashSecond);
                            break;
                        // In Unicode cells a space is the blank cell, so that a
                        // space at the end of a line stays a space.
                        case kSpace: text(step, dots ? "/ " : "\xE2\xA0\x80"); break;
                        case kCr:
                            if (dots) text(step, "\r");
                            break;
                        case kLf: text(step, "\n"); break;
                    }
                }
                for (std::uint8_t id = kAu; id <= kSch; ++id) {
                    const GroupRow* g = GroupAt(kGroupLetters[id]);
                    Step& step = e.groupSteps[static_cast<std::size_t>(number)][id];
                    if (number != 0 && t.letterAtoJ[g->cell]) put(step, kBrailleLetterSign);
                    put(step, g->cell);
                }
            }
            for (int b = 0; b < 256; ++b) {
                const char c = Capital(static_cast<char>(b));
                const auto at = static_cast<std::size_t>(b);
                e.first[at] = c == 'A'      ? 1
                              : c == 'E'    ? 2
                              : c == 'I'    ? 3
                              : c == '\xC4' ? 4
                              : c == 'S'    ? 5
                              : c == 'C'    ? 6
                                            : 0;
                e.second[at] = c == 'U'   ? 1
                               : c == 'I' ? 2
                               : c == 'E' ? 3
                               : c == 'H' ? 4
                               : c == 'T' ? 5
                               : c == 'C' ? 6
                                          : 0;
                e.isH[at] = c == 'H';
                e.quote[at] = c == '"';
            }
            e.group[1][1] = kAu;
            e.group[2][1] = kEu;
            e.group[2][2] = kEi;
            e.group[4][1] = kAeu;
            e.group[3][3] = kIe;
            e.group[6][4] = kCh;
            e.group[5][5] = kSt;
            e.group[5][6] = kSch;  // when an H follows
        }
        return tables;
    }();
    return all[form == BrailleForm::Dots ? 0 : 1];
}

}  // namespace

void BrailleEncoder::Encode(TextView text, bool last, std::string& out) {
    const Tables& t = TablesOnce();
    const EncoderTables& e = Steps(form_);
    const auto& codes = form_ == BrailleForm::Dots ? t.dots : t.unicode;
    const bool dots = form_ == BrailleForm::Dots;
    const bool groups = groups_;
    // The state lives in locals: the writes through `p` could alias members.
    std::uint8_t number = number_ ? 1 : 0;
    bool quoteOpen = quoteOpen_;
    constexpr std::size_t kChunk = 1024;
    char buffer[kChunk * 16 + 64];
    const char* const data = text.data();
    // Up to here two more characters follow: groups are found from tables.
    const std::size_t fastEnd = text.size() >= 2 ? text.size() - 2 : 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char* p = buffer;
        const std::size_t chunkEnd = std::min(text.size(), i + kChunk);
        while (i < chunkEnd) {
            const unsigned char b = Byte(data[i]);
            if (i < fastEnd && !e.quote[b]) {
                std::uint8_t id = kNoGroup;
                if (groups) {
                    id = e.group[e.first[b]][e.second[Byte(data[i + 1])]];
                    id = id == kSch && !e.isH[Byte(data[i + 2])] ? std::uint8_t{kNoGroup} : id;
                }
                // Both states' steps are read before the state is known, so
                // that the state does not hold up the loads.
                const Step& outside = id != kNoGroup ? e.groupSteps[0][id] : e.steps[0][b];
                const Step& inside = id != kNoGroup ? e.groupSteps[1][id] : e.steps[1][b];
                const Step& step = number != 0 ? inside : outside;
                std::memcpy(p, step.bytes.data(), 16);
                p += number != 0 ? inside.length : outside.length;
                number = number != 0 ? inside.next : outside.next;
                i += kGroupLength[id];
                continue;
            }
            auto cell = [&](std::uint8_t c) {
                std::memcpy(p, codes[c].data(), 8);
                p += dots ? t.dotsLength[c] : 3;
            };
            if (e.quote[b]) {
                cell(quoteOpen ? kClosingQuote : t.cell['"']);
                quoteOpen = !quoteOpen;
                number = 0;
                ++i;
                continue;
            }
            // The last characters: a group start needs up to two more.
            if (groups && t.groupStart[b]) {
                if (!last) {
                    carry_.assign(text.substr(i));
                    i = text.size();
                    break;
                }
                if (const GroupRow* g = GroupAt(text.substr(i, 3)); g != nullptr) {
                    if (number != 0 && t.letterAtoJ[g->cell]) cell(kBrailleLetterSign);
                    cell(g->cell);
                    number = 0;
                    i += g->letters.size();
                    continue;
                }
            }
            const Step& step = e.steps[number][b];
            std::memcpy(p, step.bytes.data(), 16);
            p += step.length;
            number = step.next;
            ++i;
        }
        out.append(buffer, static_cast<std::size_t>(p - buffer));
    }
    number_ = number != 0;
    quoteOpen_ = quoteOpen;
}

Text EncodeBrailleDots(TextView text) {
    BrailleEncoder encoder(BrailleForm::Dots);
    Text out;
    out.reserve(text.size() * 4 + 16);
    encoder.Feed(text, out);
    encoder.Finish(out);
    return out;
}

std::string EncodeBrailleUnicode(TextView text) {
    BrailleEncoder encoder(BrailleForm::Unicode);
    std::string out;
    out.reserve(text.size() * 3 + 16);
    encoder.Feed(text, out);
    encoder.Finish(out);
    return out;
}

namespace {

// Reads a stream of cells, word spaces and line breaks into characters.
class CellReader {
public:
    explicit CellReader(DecodedText& out) : t_(TablesOnce()), out_(out) {}

    void Cell(std::uint8_t cell, TextView token) {
        if (pending_ == kBrailleSlashFirst) {
            pending_ = -1;
            if (cell == kBrailleSlashSecond) {
                Known('/');
                return;
            }
            Unknown(pendingToken_);
        }
        if (number_) {
            if (t_.digit[cell] != 0) {
                Known(t_.digit[cell]);
                return;
            }
            if (cell == kComma || cell == kPeriod) {
                Known(t_.reading[cell][0]);
                return;
            }
            if (cell == kBrailleNumberSign) {
                ++out_.known;
                return;
            }
            number_ = false;
            if (cell == kBrailleLetterSign) {
                ++out_.known;
                return;
            }
        }
        if (cell == kBrailleNumberSign) {
            number_ = true;
            ++out_.known;
        } else if (cell == kBrailleSlashFirst) {
            pending_ = cell;
            pendingToken_ = token;
        } else if (cell == kParenthesis) {
            Known(parenthesisOpen_ ? ')' : '(');
            parenthesisOpen_ = !parenthesisOpen_;
        } else if (!t_.reading[cell].empty()) {
            out_.text.append(t_.reading[cell]);
            ++out_.known;
        } else if (cell == kBrailleLetterSign) {
            ++out_.known;  // a letter sign outside a number changes nothing
        } else {
            Unknown(token);
        }
    }
    void Space() {
        Flush();
        Known(' ');
    }
    void LineBreak(char c) {
        Flush();
        out_.text.push_back(c);
    }
    void Unknown(TextView token) {
        Flush();
        number_ = false;
        AppendUnknown(token, out_.text);
        ++out_.unknown;
    }
    void Flush() {
        number_ = false;
        if (pending_ < 0) return;
        pending_ = -1;
        AppendUnknown(pendingToken_, out_.text);
        ++out_.unknown;
    }

private:
    void Known(char c) {
        out_.text.push_back(c);
        ++out_.known;
    }
    const Tables& t_;
    DecodedText& out_;
    bool number_ = false;
    bool parenthesisOpen_ = false;
    int pending_ = -1;  // dot 5, waiting for dot 2
    TextView pendingToken_;
};

// The dot of each digit 1-6 as its bit; 0 for every other byte.
constexpr std::array<std::uint8_t, 256> kDotBits = [] {
    std::array<std::uint8_t, 256> t{};
    for (int d = 0; d < 6; ++d)
        t[static_cast<std::size_t>('1') + static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(1u << d);
    return t;
}();

// The cell a token names, or -1 when it is no cell: digits 1-6, each once.
int CellOf(TextView token) {
    if (token.empty() || token.size() > 6) return -1;
    unsigned cell = 0;
    bool valid = true;
    for (char c : token) {
        const unsigned bit = kDotBits[Byte(c)];
        valid &= bit != 0 && (cell & bit) == 0;
        cell |= bit;
    }
    return valid ? static_cast<int>(cell) : -1;
}

void ReadDotToken(CellReader& reader, TextView token) {
    if (token == "/") {
        reader.Space();
        return;
    }
    const int cell = CellOf(token);
    if (cell > 0)
        reader.Cell(static_cast<std::uint8_t>(cell), token);
    else
        reader.Unknown(token);
}

// The six-dot cell of a Unicode Braille cell starting at utf8[i], or -1;
// eight-dot cells (U+2840 and up) are no sign here.
int UnicodeCellAt(std::string_view utf8, std::size_t i) {
    if (i + 3 > utf8.size()) return -1;
    const auto b0 = Byte(utf8[i]), b1 = Byte(utf8[i + 1]), b2 = Byte(utf8[i + 2]);
    if (b0 != 0xE2 || b1 != 0xA0 || (b2 & 0xC0) != 0x80) return -1;
    return b2 & 0x3F;
}

}  // namespace

DecodedText DecodeBraille(TextView text) {
    static constexpr Separators kSeparators(" \t");
    DecodedText out;
    out.text.reserve(text.size() / 2 + 16);
    CellReader reader(out);
    ScanTokens(
        WithoutTrailingBlanks(text), kSeparators, [&](TextView token) { ReadDotToken(reader, token); },
        [&](char c) { reader.LineBreak(c); });
    reader.Flush();
    return out;
}

DecodedText DecodeBrailleUtf8(std::string_view utf8) {
    DecodedText out;
    out.text.reserve(utf8.size() / 3 + 16);
    CellReader reader(out);
    const Tables& t = TablesOnce();
    std::string_view text = WithoutTrailingBlanks(utf8);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
    // Spaces next to a word of Unicode cells are spaces between words, each
    // one; between dot numbers they only separate cells.
    std::size_t spaces = 0;
    bool previousCells = false;
    const char* p = text.data();
    const char* const end = p + text.size();
    auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (p < end) {
        const char c = *p;
        if (c == ' ' || c == '\t') {
            spaces += c == ' ' ? 1 : 0;
            ++p;
            continue;
        }
        if (c == '\r' || c == '\n') {
            for (; previousCells && spaces > 0; --spaces) reader.Space();
            spaces = 0;
            previousCells = false;
            reader.LineBreak(c);
            ++p;
            continue;
        }
        const char* const start = p;
        while (p < end && !isSeparator(*p)) ++p;
        const std::string_view token(start, static_cast<std::size_t>(p - start));
        const bool cells = UnicodeCellAt(token, 0) >= 0;
        for (; (cells || previousCells) && spaces > 0; --spaces) reader.Space();
        spaces = 0;
        previousCells = cells;
        if (!cells) {
            if (IsAscii(token))
                ReadDotToken(reader, token);
            else
                reader.Unknown(DecodeUtf8Input(token));
            continue;
        }
        for (std::size_t i = 0; i < token.size(); i += 3) {
            const int cell = UnicodeCellAt(token, i);
            if (cell < 0) {
                reader.Unknown(DecodeUtf8Input(token.substr(i)));
                break;
            }
            if (cell == 0)
                reader.Space();
            else  // an unknown cell is named by its dots
                reader.Cell(static_cast<std::uint8_t>(cell),
                            TextView(t.dots[static_cast<std::size_t>(cell)].data(),
                                     t.dotsLength[static_cast<std::size_t>(cell)] - 1u));
        }
    }
    reader.Flush();
    return out;
}

}  // namespace lettrix
