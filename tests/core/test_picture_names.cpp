// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>
#include <utility>

#include "cli/cli.h"
#include "core/graphic/picture_names.h"
#include "core/graphic/signal_tables.h"

using namespace lettrix;

namespace {

// "Code eintragen" step by step: every cell gets the placeholder, then, for
// families 1 to 4, each cell below the text's length the name built from the
// text's byte by the rule, written out literally.
std::vector<Text> SlowCellNames(int family, const Text& text) {
    // Every cell starts as the placeholder, so a family outside 1 to 4 can return at once with 312
    // valid names.
    std::vector<Text> cells(312, "flag0.bmp");
    // This check also keeps `family - 1` inside the four prefixes below.
    if (family < 1 || family > 4) return cells;
    const char* prefixes[] = {"flag", "wink", "braille", "morse"};
    for (int cell = 0; cell <= 311; ++cell) {
        if (cell < static_cast<int>(text.size())) {
            // The byte goes through unsigned char because plain char may be signed. 0xC4 would
            // then read as -60, pass the `b <= 64` test in family 4 and stay unshifted.
            int b = static_cast<unsigned char>(text[static_cast<std::size_t>(cell)]);
            // The sum wraps at 256: 'A' is 65 and gives 97, 'a'; 224 gives 0; 255 gives 31. In
            // family 4 a space stays 32, while in the other families it becomes 64, '@'.
            int c = (family == 4 && b <= 64) ? b : (b + 32) % 256;
            // The character is appended as a single char, so a zero byte becomes part of the name
            // instead of ending it.
            cells[static_cast<std::size_t>(cell)] = Text(prefixes[family - 1]) + static_cast<char>(c) + ".bmp";
        } else {
            cells[static_cast<std::size_t>(cell)] = "flag0.bmp";
        }
    }
    return cells;
}

}  // namespace

// The expected names are literals, so the shift is checked without being computed a second time.
// '7' is 55: family 1 gives 55 + 32 = 87, 'W', while family 4 keeps the '7'.
TEST(PictureNames, NameCharacterTable) {
    // The byte is unsigned so that values such as 0xC4 can stand in the braces below; where char
    // is signed they would be a narrowing error.
    struct Case {
        int family;
        unsigned char byte;
        Text name;
    };
    // Names that hold a zero byte need their length written out, since a plain literal would end
    // at the zero: 5 + 1 + 4 = 10 for morse and 4 + 1 + 4 = 9 for flag.
    const Case cases[] = {
        {1, ' ', "flag@.bmp"},
        {4, ' ', "morse .bmp"},
        {1, '0', "flagP.bmp"},
        {1, '7', "flagW.bmp"},
        {1, '9', "flagY.bmp"},
        {4, '7', "morse7.bmp"},
        {4, '0', "morse0.bmp"},
        {1, 'A', "flaga.bmp"},
        {2, 'M', "winkm.bmp"},
        {3, 'Z', "braillez.bmp"},
        {4, 'X', "morsex.bmp"},
        {1, '.', "flagN.bmp"},
        {1, ',', "flagL.bmp"},
        {1, '-', "flagM.bmp"},
        {1, '/', "flagO.bmp"},
        {1, '(', "flagH.bmp"},
        {1, ')', "flagI.bmp"},
        {1, ';', "flag[.bmp"},
        {2, ';', "wink[.bmp"},
        {3, '/', "brailleO.bmp"},
        {4, '.', "morse..bmp"},
        {4, ',', "morse,.bmp"},
        {4, '-', "morse-.bmp"},
        {4, '/', "morse/.bmp"},
        {4, '(', "morse(.bmp"},
        {4, ')', "morse).bmp"},
        {4, ';', "morse;.bmp"},
        {1, 0xC4, "flag\xE4.bmp"},
        {1, 0xD6, "flag\xF6.bmp"},
        {1, 0xDC, "flag\xFC.bmp"},
        {1, 0xDF, "flag\xFF.bmp"},
        {4, 0xC4, "morse\xE4.bmp"},
        {4, 0xDF, "morse\xFF.bmp"},
        {1, 'a', "flag\x81.bmp"},
        {1, 'z', "flag\x9A.bmp"},
        {4, 'a', "morse\x81.bmp"},
        {1, 0xE4, "flag\x04.bmp"},
        {3, 0xF6, "braille\x16.bmp"},
        {1, 0xFC, "flag\x1C.bmp"},
        {4, 0xE4, "morse\x04.bmp"},
        {1, '\r', "flag-.bmp"},
        {1, '\n', "flag*.bmp"},
        {4, '\r', "morse\r.bmp"},
        {4, '\n', "morse\n.bmp"},
        // Morse keeps bytes up to 64 and shifts from 65; the others always shift.
        {4, 64, "morse@.bmp"},
        {4, 65, "morsea.bmp"},
        {1, 64, "flag`.bmp"},
        {4, 0, Text("morse\0.bmp", 10)},
        {1, 224, Text("flag\0.bmp", 9)},
        {1, 255, "flag\x1F.bmp"},
        {4, 255, "morse\x1F.bmp"},
        {1, 0, "flag .bmp"},
    };
    // The byte is printed as a number, because many of these values are control characters.
    for (const auto& c : cases) EXPECT_EQ(PictureName(c.family, c.byte), c.name) << c.family << " " << int(c.byte);
    // The placeholder is also an ordinary name: family 1 builds it from byte 16, as 16 + 32 = 48
    // is '0'. A name alone therefore does not tell an empty cell from a filled one.
    EXPECT_EQ(kPlaceholderPicture, "flag0.bmp");
    EXPECT_EQ(PictureName(0, 'A'), "flag0.bmp");
    EXPECT_EQ(PictureName(5, 'A'), "flag0.bmp");
}

TEST(PictureNames, CellsFollowTheTextThenThePlaceholder) {
    auto abc = CellPictureNames(1, "ABC");
    ASSERT_EQ(abc.size(), 312u);
    EXPECT_EQ(abc[0], "flaga.bmp");
    EXPECT_EQ(abc[2], "flagc.bmp");
    // ASSERT ends the test at the first wrong cell; EXPECT could report the same mistake 309
    // times.
    for (std::size_t i = 3; i < 312; ++i) ASSERT_EQ(abc[i], "flag0.bmp") << i;

    for (const Text& n : CellPictureNames(4, "")) ASSERT_EQ(n, "flag0.bmp");
    // Values on both sides of 1 to 4 must give placeholders even though the text is not empty.
    for (int family : {0, 5, -1, 255})
        for (const Text& n : CellPictureNames(family, "ABC")) ASSERT_EQ(n, "flag0.bmp");

    // The text is longer than the 312 cells. Q sits at the last index shown and R at the first one
    // cut off, so an end that is off by one changes cell 311 or the count.
    Text long400(400, 'B');
    long400[311] = 'Q';
    long400[312] = 'R';
    auto cells = CellPictureNames(2, long400);
    ASSERT_EQ(cells.size(), 312u);
    // Counted from 0 in rows of 26, 11 * 26 + 25 = 311.
    EXPECT_EQ(cells[311], "winkq.bmp");  // row 11, column 25 shows character 312
    EXPECT_EQ(cells[310], "winkb.bmp");
}

// CellPictureNames is compared with the plain rule in SlowCellNames. The fixed seed repeats the
// run, but the lengths may differ between standard libraries, which are free in how they implement
// uniform_int_distribution.
TEST(PictureNames, CellsMatchTheStepByStepPassOnRandomTexts) {
    std::mt19937 rng(20240611);
    const Text cleaned = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-/();";
    for (int round = 0; round < 200; ++round) {
        // Both ends are included, so texts may be empty, shorter than the 312 cells or longer.
        std::uniform_int_distribution<int> length(0, 420);
        Text text(static_cast<std::size_t>(length(rng)), ' ');
        // Even rounds draw from all 256 byte values and so reach the wrap and the control
        // characters; odd rounds use only cleaned characters.
        const bool anyByte = round % 2 == 0;
        for (char& c : text) c = anyByte ? static_cast<char>(rng() & 0xFF) : cleaned[rng() % cleaned.size()];
        for (int family = 0; family <= 5; ++family)
            ASSERT_EQ(CellPictureNames(family, text), SlowCellNames(family, text))
                << "round " << round << " family " << family;
    }
}

TEST(PictureNames, WindowsFileNameRule) {
    const std::pair<Text, bool> cases[] = {
        {"flaga.bmp", true},
        {"morse/.bmp", true},
        {"morse .bmp", true},
        {"flag\xE4.bmp", true},
        {"flag\x81.bmp", true},
        {"morse..bmp", true},
        {"flag[.bmp", true},
        {"flag\x7F.bmp", true},
        {"flag*.bmp", false},
        {"morse\r.bmp", false},
        {"morse\n.bmp", false},
        {"flag\x04.bmp", false},
        {"flag\x1F.bmp", false},
        {Text("flag\0.bmp", 9), false},
        {"flag?.bmp", false},
        {"morse:.bmp", false},
        {"flag\\.bmp", false},
        {"flag\".bmp", false},
        {"morse<.bmp", false},
        {"flag^.bmp", true},
        {"morse|.bmp", false},
        {"flag>.bmp", false},
        {"", false},
    };
    // The message prints the name through PictureFilePath, so a byte such as 0xE4 appears as
    // UTF-8.
    for (const auto& [name, valid] : cases) EXPECT_EQ(IsValidPictureFileName(name), valid) << PictureFilePath(name);

    // Every cleaned character's name is a possible file name in every family.
    for (int family = 1; family <= 4; ++family)
        for (char c : signal_codes::kSignalCharacters)
            EXPECT_TRUE(IsValidPictureFileName(PictureName(family, Byte(c)))) << family << c;
    // LF is the asterisk in families 1 to 3: a name no file can have.
    EXPECT_FALSE(IsValidPictureFileName(PictureName(1, '\n')));
    // CR is 13, and 13 + 32 = 45 is '-', so families 1 to 3 get a possible name. Family 4 keeps
    // the raw CR, which is refused above.
    EXPECT_TRUE(IsValidPictureFileName(PictureName(1, '\r')));
}

TEST(PictureNames, PathOnDiskIsUtf8) {
    EXPECT_EQ(PictureFilePath("flag\xE4.bmp"), "flag\xC3\xA4.bmp");
    EXPECT_EQ(PictureFilePath("flag\xFF.bmp"), "flag\xC3\xBF.bmp");
    EXPECT_EQ(PictureFilePath("morse/.bmp"), "morse/.bmp");
    // Byte 0x81 has no character in Windows-1252 and goes to the code point of the same value,
    // U+0081.
    EXPECT_EQ(PictureFilePath("flag\x81.bmp"), "flag\xC2\x81.bmp");
    EXPECT_EQ(PictureFilePath("flag\x9A.bmp"), "flag\xC5\xA1.bmp");  // byte 154 is s-caron
}

TEST(PictureNamesCli, OneNamePerLineAndRawBytes) {
    // Runs the command on string streams and returns its exit code. `out` is replaced on every
    // call, also when the command fails.
    auto run = [](const std::vector<std::string>& args, const std::string& input, std::string& out) {
        std::istringstream in(input);
        std::ostringstream o, e;
        int rc = cli::RunCli(args, in, o, e);
        out = o.str();
        return rc;
    };
    std::string out;
    ASSERT_EQ(run({"picture-names", "--family", "4"}, "A B\n7", out), 0);
    // The LF of the input counts as two characters, CR and LF, so "A B\n7" fills six cells.
    // Control characters are written with a caret, which keeps each name on one line.
    std::string expected = "morsea.bmp\nmorse .bmp\nmorseb.bmp\nmorse^M.bmp\nmorse^J.bmp\nmorse7.bmp\n";
    for (int i = 6; i < 312; ++i) expected += "flag0.bmp\n";
    EXPECT_EQ(out, expected);

    // Each letter is two bytes of UTF-8 but fills one cell. Ä is byte 0xC4 and shifts to 0xE4; ä
    // is 0xE4 and wraps to 4, shown as ^D.
    ASSERT_EQ(run({"picture-names", "--family", "1"}, "\xC3\x84\xC3\xA4", out), 0);  // Ä ä
    // The two names take 11 bytes each with their line ends, and "flag0" adds 5, which makes 27.
    EXPECT_EQ(out.substr(0, 27), "flag\xC3\xA4.bmp\nflag^D.bmp\nflag0");

    ASSERT_EQ(run({"picture-names", "--family", "4", "--raw"}, "A\r\n", out), 0);
    // With --raw the CR and LF stand in the names as they are, and the CR LF of the input still
    // fills just two cells.
    expected = "morsea.bmp\nmorse\r.bmp\nmorse\n.bmp\n";
    for (int i = 3; i < 312; ++i) expected += "flag0.bmp\n";
    EXPECT_EQ(out, expected);

    // The command refuses a missing or out-of-range family with exit code 2, whereas PictureName
    // answers such a family with the placeholder.
    EXPECT_EQ(run({"picture-names"}, "A", out), 2);
    EXPECT_EQ(run({"picture-names", "--family", "5"}, "A", out), 2);
    EXPECT_EQ(run({"picture-names", "--family", "0"}, "A", out), 2);
}

// --- the code tables behind the pictures

TEST(SignalTables, EveryCleanedCharacterHasItsSign) {
    for (char c : signal_codes::kSignalCharacters) {
        const bool mark = TextView(".,-/();").find(c) != TextView::npos;
        EXPECT_EQ(signal_codes::MorseCode(c).empty(), c == ' ') << c;
        EXPECT_TRUE(signal_codes::BrailleFor(c).has_value()) << c;
        EXPECT_EQ(signal_codes::SemaphoreFor(c).has_value(), !mark) << c;
        EXPECT_EQ(signal_codes::SignalFlagFor(c).has_value(), !mark && c != ' ') << c;
        // No flag for the marks and the space, no semaphore for the marks;
        // Braille and Morse have a sign (or the pause) for every character.
        EXPECT_EQ(signal_codes::HasSignal(lettrix::kFamilyFlags, c), !mark && c != ' ') << c;
        EXPECT_EQ(signal_codes::HasSignal(lettrix::kFamilySemaphore, c), !mark) << c;
        EXPECT_TRUE(signal_codes::HasSignal(lettrix::kFamilyBraille, c)) << c;
        EXPECT_TRUE(signal_codes::HasSignal(lettrix::kFamilyMorse, c)) << c;
    }
    // The space has a Braille entry with no cells, which differs from having no entry, as 'a' has
    // below.
    EXPECT_EQ(signal_codes::BrailleFor(' ')->count, 0);
    EXPECT_FALSE(signal_codes::BrailleFor('a').has_value());
    EXPECT_TRUE(signal_codes::MorseCode('a').empty());
}

// There are 2 + 4 + 8 + 16 = 30 codes of one to four signs, and 30 less the four unused ones
// leaves 26. Two letters with the same code would shrink the set and fail the comparison.
TEST(SignalTables, MorseLettersAreTheShortCodesAndDigitsFollowTheirRule) {
    std::set<Text> letters;
    for (char c = 'A'; c <= 'Z'; ++c) letters.insert(Text(signal_codes::MorseCode(c)));
    std::set<Text> shortCodes;  // every code of one to four signs
    for (int length = 1; length <= 4; ++length)
        for (int bits = 0; bits < (1 << length); ++bits) {
            Text code;
            // The bits are read from the highest down, 1 for a dash. The length must be counted
            // separately because leading zeros are dots: length 3 with bits 1 gives "..-".
            for (int i = length - 1; i >= 0; --i) code += (bits >> i) & 1 ? '-' : '.';
            shortCodes.insert(code);
        }
    for (const char* unused : {"..--", ".-.-", "---.", "----"}) shortCodes.erase(unused);
    EXPECT_EQ(letters, shortCodes);
    // Equal sets do not show which letter owns which code, so three letters are checked by name.
    EXPECT_EQ(signal_codes::MorseCode('S'), "...");
    EXPECT_EQ(signal_codes::MorseCode('O'), "---");
    EXPECT_EQ(signal_codes::MorseCode('Q'), "--.-");
    for (int d = 0; d <= 9; ++d) {
        const int dots = d <= 5 ? d : 0, dashes = d <= 5 ? 5 - d : d - 5;
        // Up to 5 the dots come first, above 5 the dashes do: 3 gives "...--" and 7 gives "--...".
        Text code = d <= 5 ? Text(dots, '.') + Text(dashes, '-') : Text(dashes, '-') + Text(10 - d, '.');
        if (d == 0) code = "-----";
        EXPECT_EQ(signal_codes::MorseCode(static_cast<char>('0' + d)), code) << d;
    }
    const std::pair<char, const char*> marks[] = {{'.', ".-.-.-"}, {',', "--..--"}, {'-', "-....-"}, {'/', "-..-."},
                                                  {'(', "-.--."},  {')', "-.--.-"}, {';', "-.-.-."}};
    for (const auto& [c, code] : marks) EXPECT_EQ(signal_codes::MorseCode(c), code) << c;
}

TEST(SignalTables, BrailleCellsMatchUnicodeBraillePatterns) {
    // U+2800 + mask, with bit n-1 for dot n: the same coding as the table.
    const std::u32string letters = U"\u2801\u2803\u2809\u2819\u2811\u280B\u281B\u2813\u280A\u281A"
                                   U"\u2805\u2807\u280D\u281D\u2815\u280F\u281F\u2817\u280E\u281E"
                                   U"\u2825\u2827\u283A\u282D\u283D\u2835";
    for (char c = 'A'; c <= 'Z'; ++c) {
        auto s = signal_codes::BrailleFor(c);
        ASSERT_EQ(s->count, 1);
        // Subtracting the start of the Unicode block leaves the dot mask: U+2803 for B gives 3,
        // dots 1 and 2.
        EXPECT_EQ(s->cells[0], letters[static_cast<std::size_t>(c - 'A')] - 0x2800) << c;
    }
    // Digits: number sign (dots 3-4-5-6) and the cells of A-J.
    const char digitLetters[] = "JABCDEFGHI";
    for (char d = '0'; d <= '9'; ++d) {
        auto s = signal_codes::BrailleFor(d);
        ASSERT_EQ(s->count, 2);
        // Dots 3 to 6 are bits 2 to 5: 4 + 8 + 16 + 32 = 60, or 0x3C.
        EXPECT_EQ(s->cells[0], 0x3C);
        EXPECT_EQ(s->cells[1], signal_codes::BrailleFor(digitLetters[d - '0'])->cells[0]) << d;
    }
    // German Braille marks.
    const std::pair<char, std::u32string> marks[] = {{'.', U"\u2804"},      {',', U"\u2802"}, {';', U"\u2806"},
                                                     {'-', U"\u2824"},      {'(', U"\u2836"}, {')', U"\u2836"},
                                                     {'/', U"\u2810\u2802"}};
    for (const auto& [c, cells] : marks) {
        auto s = signal_codes::BrailleFor(c);
        // The count is asserted first because the loop below indexes the sign's cells by the
        // expected length. The slash needs two cells, and both brackets share one.
        ASSERT_EQ(s->count, cells.size()) << c;
        for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(s->cells[i], cells[i] - 0x2800) << c;
    }
}

// Eight positions give 8 * 7 / 2 = 28 unordered pairs. A set that reaches 28 from 26 letters and
// two signs shows that no two of them share a pair.
TEST(SignalTables, SemaphoreLettersFillTheCirclesWithNumeralAndAnnulSigns) {
    // The 28 pairs of two different arm positions are the 26 letters, the
    // numeral sign (up, high right) and the annul sign (high left, low right).
    std::set<std::pair<int, int>> pairs;
    // Puts the smaller position first, so a pair counts as the same whichever arm holds which
    // position.
    auto key = [](int a, int b) { return std::make_pair(std::min(a, b), std::max(a, b)); };
    for (char c = 'A'; c <= 'Z'; ++c) {
        auto p = signal_codes::SemaphoreFor(c);
        ASSERT_NE(p->rightArm, p->leftArm) << c;
        ASSERT_LT(p->rightArm, 8);
        ASSERT_LT(p->leftArm, 8);
        EXPECT_FALSE(p->afterNumeralSign);
        pairs.insert(key(p->rightArm, p->leftArm));
    }
    pairs.insert(key(signal_codes::kSemaphoreNumeralSign.rightArm, signal_codes::kSemaphoreNumeralSign.leftArm));
    // Positions count round from 0, straight down, through 1, low left, so 3 is high left and 7
    // low right.
    pairs.insert(key(3, 7));
    EXPECT_EQ(pairs.size(), 28u);
    // First circle: one arm down, the other going round from low left.
    for (char c = 'A'; c <= 'G'; ++c) {
        auto p = signal_codes::SemaphoreFor(c);
        // For C this expects 0 and 3: one arm down, the other high left.
        EXPECT_EQ(key(p->rightArm, p->leftArm), key(0, c - 'A' + 1)) << c;
    }
    EXPECT_EQ(key(signal_codes::SemaphoreFor('J')->rightArm, signal_codes::SemaphoreFor('J')->leftArm), key(4, 6));
    EXPECT_EQ(key(signal_codes::SemaphoreFor('R')->rightArm, signal_codes::SemaphoreFor('R')->leftArm), key(2, 6));
    // Digits as after the numeral sign: 1-9 as A-I, 0 as K.
    const char digitLetters[] = "KABCDEFGHI";
    for (char d = '0'; d <= '9'; ++d) {
        auto p = signal_codes::SemaphoreFor(d);
        auto l = signal_codes::SemaphoreFor(digitLetters[d - '0']);
        EXPECT_TRUE(p->afterNumeralSign);
        // The arms are compared in order here, not through `key`, so a digit with its letter's
        // arms swapped would fail.
        EXPECT_EQ(std::make_pair(p->rightArm, p->leftArm), std::make_pair(l->rightArm, l->leftArm)) << d;
    }
    // The space is the rest position with both arms down, the one sign here whose arms coincide.
    auto rest = signal_codes::SemaphoreFor(' ');
    EXPECT_EQ(rest->rightArm, 0);
    EXPECT_EQ(rest->leftArm, 0);
}

// The shape depends only on the kind of character: A and B are swallowtails, the other letters
// square, the digits pennants. The space has no flag.
TEST(SignalTables, FlagShapes) {
    using signal_codes::FlagShape;
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(signal_codes::SignalFlagFor(c)->shape,
                  c == 'A' || c == 'B' ? FlagShape::Swallowtail : FlagShape::Square)
            << c;
    for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(signal_codes::SignalFlagFor(d)->shape, FlagShape::Pennant);
    EXPECT_FALSE(signal_codes::SignalFlagFor(' ').has_value());
}
