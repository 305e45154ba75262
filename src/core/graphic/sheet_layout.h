// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of a printed or exported sheet of signs: the signs in reading
// order, row by row inside the page's margins, a new page only between two
// rows. All lengths in millimetres, from the top-left corner of the page.
#pragma once

#include <vector>

namespace lettrix {

struct SheetPage {
    double width = 210.0;  // A4 portrait
    double height = 297.0;
};

inline constexpr double kSheetMargin = 12.0;
inline constexpr double kSheetSign = 16.0;  // side of a sign
inline constexpr double kSheetColumnGap = 2.0;
inline constexpr double kSheetRowGap = 3.0;
inline constexpr double kSheetLabelHeight = 5.0;    // the character under a sign
inline constexpr double kSheetTitleHeight = 10.0;   // the title line, first page only
inline constexpr double kSheetHeadingHeight = 8.0;  // "Schlüssel" above the key

struct SheetOptions {
    bool labels = false;  // the character under each sign of the text
    bool title = false;
    bool key = false;  // the family's alphabet after the text, each sign labelled
};

struct SheetPlace {
    int page = 0;
    double x = 0.0;  // top-left corner of the sign
    double y = 0.0;
};

struct SheetLayout {
    int columns = 0;  // signs per row
    int pages = 0;
    std::vector<SheetPlace> signs;  // the text's signs
    std::vector<SheetPlace> key;    // the key's signs
    SheetPlace keyHeading;          // top-left corner of the heading; valid when key is not empty
    SheetPlace title;               // valid when a title was asked for
};

// Lays out `signCount` signs of the text and, when asked for, `keyCount` key
// signs (a heading, then the key on rows of its own, always labelled). The
// heading never stands alone at the foot of a page. A page narrower or
// shorter than one sign still takes one sign a row and one row a page.
SheetLayout LayOutSheet(const SheetPage& page, int signCount, int keyCount, const SheetOptions& options);

}  // namespace lettrix
