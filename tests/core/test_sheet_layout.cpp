// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of the printed sheets: how many signs a row and a page take,
// and that a page ends only between rows, on every page size and option.
#include <gtest/gtest.h>

#include <tuple>

#include "core/graphic/sheet_layout.h"

using lettrix::LayOutSheet;
using lettrix::SheetLayout;
using lettrix::SheetOptions;
using lettrix::SheetPage;
using lettrix::SheetPlace;

namespace {

constexpr SheetPage kA4{210, 297};
constexpr SheetPage kLetter{215.9, 279.4};

// Every sign inside the margins, in reading order, rows whole on one page,
// each row starting at the left margin.
void ExpectWellFormed(const SheetPage& page, const SheetLayout& layout, const std::vector<SheetPlace>& places,
                      bool labels) {
    const double rowHeight = lettrix::kSheetSign + (labels ? lettrix::kSheetLabelHeight : 0);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const SheetPlace& p = places[i];
        SCOPED_TRACE(testing::Message() << "sign " << i);
        ASSERT_LT(p.page, layout.pages);
        EXPECT_GE(p.x, lettrix::kSheetMargin);
        EXPECT_LE(p.x + lettrix::kSheetSign, page.width - lettrix::kSheetMargin + 1e-9);
        EXPECT_GE(p.y, lettrix::kSheetMargin);
        EXPECT_LE(p.y + rowHeight, page.height - lettrix::kSheetMargin + 1e-9);
        const int column = static_cast<int>(i % static_cast<std::size_t>(layout.columns));
        EXPECT_DOUBLE_EQ(p.x, lettrix::kSheetMargin + column * (lettrix::kSheetSign + lettrix::kSheetColumnGap));
        if (i == 0) continue;
        const SheetPlace& q = places[i - 1];
        if (column == 0) {
            EXPECT_TRUE(p.page > q.page || (p.page == q.page && p.y >= q.y + rowHeight)) << "new row below";
        } else {
            EXPECT_EQ(p.page, q.page) << "a row split between pages";
            EXPECT_DOUBLE_EQ(p.y, q.y);
        }
    }
}

}  // namespace

TEST(SheetLayout, RowsAndPagesOnA4AndLetter) {
    // A4 takes 10 signs a row (186 mm wide), Letter 10 too (191.9 mm);
    // rows of 16 mm plus 3 mm apart, 5 mm more with labels.
    struct Case {
        SheetPage page;
        int signs, key;
        SheetOptions options;
        int columns, pages;
    };
    const Case cases[] = {
        {kA4, 312, 0, {}, 10, 3},                   // 14 rows a page
        {kA4, 312, 0, {true, true, false}, 10, 3},  // 11 rows a page, title on the first
        {kA4, 140, 0, {}, 10, 1},                   // exactly one full page
        {kA4, 141, 0, {}, 10, 2},
        {kA4, 312, 44, {true, true, true}, 10, 4},        // the key after the text
        {kLetter, 312, 0, {true, false, false}, 10, 4},   // 10 rows a page
        {kLetter, 312, 44, {false, false, true}, 10, 3},  // 13 rows; the key fits under the text
        {kA4, 0, 0, {}, 10, 1},                           // an empty sheet is still a page
        {{297, 210}, 312, 0, {}, 15, 3},                  // landscape: 15 a row, 9 rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.width << "x" << c.page.height << " signs " << c.signs);
        const SheetLayout layout = LayOutSheet(c.page, c.signs, c.key, c.options);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.pages, c.pages);
        ASSERT_EQ(layout.signs.size(), static_cast<std::size_t>(c.signs));
        EXPECT_EQ(layout.key.size(), static_cast<std::size_t>(c.options.key ? c.key : 0));
        ExpectWellFormed(c.page, layout, layout.signs, c.options.labels);
        ExpectWellFormed(c.page, layout, layout.key, true);
    }
}

TEST(SheetLayout, FullTextFitsFourA4PagesWithAnyOptionButTheKey) {
    for (bool labels : {false, true})
        for (bool title : {false, true}) EXPECT_LE(LayOutSheet(kA4, 312, 0, {labels, title, false}).pages, 4);
}

TEST(SheetLayout, TitleAboveTheFirstRowAndKeyHeadingWithItsFirstRow) {
    const SheetLayout titled = LayOutSheet(kA4, 5, 0, {false, true, false});
    EXPECT_EQ(titled.title.page, 0);
    EXPECT_DOUBLE_EQ(titled.title.y, lettrix::kSheetMargin);
    EXPECT_DOUBLE_EQ(titled.signs[0].y, lettrix::kSheetMargin + lettrix::kSheetTitleHeight);

    // However many text rows come first, the heading stands on the page of
    // the key's first row, right above it.
    for (int signs = 0; signs <= 160; signs += 10) {
        SCOPED_TRACE(signs);
        const SheetLayout layout = LayOutSheet(kA4, signs, 44, {false, false, true});
        EXPECT_EQ(layout.keyHeading.page, layout.key.front().page);
        EXPECT_DOUBLE_EQ(layout.key.front().y, layout.keyHeading.y + lettrix::kSheetHeadingHeight);
        if (signs > 0 && layout.keyHeading.page == layout.signs.back().page) {
            EXPECT_GT(layout.keyHeading.y, layout.signs.back().y + lettrix::kSheetSign);
        }
    }
}

TEST(SheetLayout, PageSmallerThanASignStillTakesOneSignAPage) {
    const SheetLayout layout = LayOutSheet({20, 20}, 3, 0, {});
    EXPECT_EQ(layout.columns, 1);
    EXPECT_EQ(layout.pages, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(layout.signs[static_cast<std::size_t>(i)].page, i);
}
