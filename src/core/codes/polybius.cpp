// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codes/polybius.h"

#include <array>

#include "core/codes/code_table.h"

namespace lettrix {
namespace {

// The squares, row by row. In 5 x 5 the letter J has no cell of its own: it
// shares the cell of I, which decodes to "I oder J ".
constexpr TextView kSquare5 = kPolybiusSquare5;
constexpr TextView kSquare6 = kPolybiusSquare6;
constexpr char kSharedLetter5 = 'J';
constexpr char kSharedCellOwner5 = 'I';
constexpr TextView kSharedCellText5 = "I oder J ";

struct Square {
    int side = 0;
    ByteCodeTable<4> encode;  // byte -> "RC "
    // Decoded text of the cell at row r, column c (digits 1-9); empty if none.
    std::array<std::array<Text, 10>, 10> decode;
};

Square BuildSquare(TextView cells, int side) {
    Square s;
    s.side = side;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int row = static_cast<int>(i) / side + 1;
        const int column = static_cast<int>(i) % side + 1;
        const char pair[3] = {static_cast<char>('0' + row), static_cast<char>('0' + column), ' '};
        s.encode.Set(Byte(cells[i]), TextView(pair, 3));
        s.decode[row][column] = Text(1, cells[i]) + ' ';
    }
    return s;
}

const Square& Square5() {
    static const Square s = [] {
        Square q = BuildSquare(kSquare5, 5);
        q.encode.Set(Byte(kSharedLetter5), q.encode[Byte(kSharedCellOwner5)]);
        const std::size_t owner = kSquare5.find(kSharedCellOwner5);
        q.decode[owner / 5 + 1][owner % 5 + 1] = Text(kSharedCellText5);
        return q;
    }();
    return s;
}

const Square& Square6() {
    static const Square s = BuildSquare(kSquare6, 6);
    return s;
}

inline bool IsPairDigit(char c) { return c >= '1' && c <= '9'; }

// A pair is two digits 1-9 followed by a space; the text is read as if one
// space followed it. Every position is tested in turn, and a pair's closing
// space can start no pair, so the pairs are exactly the digit couples in front
// of each space: one pass that remembers the last two characters suffices.
Text Decode(const Square& square, TextView text) {
    Text out;
    char before = ' ';  // the two characters before the current one
    char last = ' ';
    auto close = [&] {
        if (IsPairDigit(before) && IsPairDigit(last)) out += square.decode[before - '0'][last - '0'];
    };
    for (char c : text) {
        if (c == ' ') close();
        before = last;
        last = c;
    }
    close();
    return out;
}

}  // namespace

TextView Polybius5Pair(char c) { return Square5().encode[Byte(c)]; }
TextView Polybius6Pair(char c) { return Square6().encode[Byte(c)]; }

Text EncodePolybius5(TextView text, std::size_t count) {
    Text out;
    Square5().encode.AppendCodes(Prefix(text, count), out);
    return out;
}

void EncodePolybius6(TextView text, std::size_t count, Text& accumulator) {
    Square6().encode.AppendCodes(Prefix(text, count), accumulator);
}

Text DecodePolybius5(TextView text) { return Decode(Square5(), text); }
Text DecodePolybius6(TextView text) { return Decode(Square6(), text); }

namespace {

std::array<bool, 256> WritesOf(TextView (*pair)(char)) {
    std::array<bool, 256> writes{};
    for (std::size_t b = 0; b < writes.size(); ++b) writes[b] = !pair(static_cast<char>(b)).empty();
    return writes;
}

}  // namespace

std::array<bool, 256> Polybius5Writes() { return WritesOf(&Polybius5Pair); }
std::array<bool, 256> Polybius6Writes() { return WritesOf(&Polybius6Pair); }

}  // namespace lettrix
