// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphic/sheet_layout.h"

#include <algorithm>

namespace lettrix {
namespace {

// Places rows of signs one after another, starting a new page when the next
// row would cross the bottom margin.
class RowCursor {
public:
    RowCursor(const SheetPage& page, int columns) : page_(page), columns_(columns), y_(kSheetMargin) {}

    double bottom() const { return page_.height - kSheetMargin; }
    int page() const { return pageIndex_; }
    double y() const { return y_; }
    bool atTopOfPage() const { return y_ <= kSheetMargin; }

    void newPage() {
        ++pageIndex_;
        y_ = kSheetMargin;
    }
    // Reserves `height` on the current page, or on a new one when it does not
    // fit (unless the page is still empty).
    double reserve(double height, double advance) {
        if (!atTopOfPage() && y_ + height > bottom()) newPage();
        const double at = y_;
        y_ += advance;
        return at;
    }

    void placeRows(int count, bool labels, std::vector<SheetPlace>& out) {
        const double rowHeight = kSheetSign + (labels ? kSheetLabelHeight : 0.0);
        for (int i = 0; i < count; i += columns_) {
            const double top = reserve(rowHeight, rowHeight + kSheetRowGap);
            for (int j = i; j < std::min(count, i + columns_); ++j)
                out.push_back({pageIndex_, kSheetMargin + (j - i) * (kSheetSign + kSheetColumnGap), top});
        }
    }

private:
    const SheetPage& page_;
    int columns_;
    int pageIndex_ = 0;
    double y_;
};

}  // namespace

SheetLayout LayOutSheet(const SheetPage& page, int signCount, int keyCount, const SheetOptions& options) {
    SheetLayout layout;
    const double width = page.width - 2 * kSheetMargin;
    layout.columns = std::max(1, static_cast<int>((width + kSheetColumnGap) / (kSheetSign + kSheetColumnGap)));
    RowCursor cursor(page, layout.columns);
    if (options.title) {
        layout.title = {0, kSheetMargin, cursor.y()};
        cursor.reserve(kSheetTitleHeight, kSheetTitleHeight);
    }
    cursor.placeRows(std::max(0, signCount), options.labels, layout.signs);
    if (options.key && keyCount > 0) {
        // The heading and the key's first row go on one page.
        const double firstRow = kSheetSign + kSheetLabelHeight;
        const double gapAbove = cursor.atTopOfPage() ? 0.0 : kSheetRowGap;
        if (!cursor.atTopOfPage() && cursor.y() + gapAbove + kSheetHeadingHeight + firstRow > cursor.bottom())
            cursor.newPage();
        else
            cursor.reserve(0, cursor.atTopOfPage() ? 0.0 : gapAbove);
        layout.keyHeading = {cursor.page(), kSheetMargin, cursor.y()};
        cursor.reserve(kSheetHeadingHeight, kSheetHeadingHeight);
        cursor.placeRows(keyCount, true, layout.key);
    }
    layout.pages = cursor.page() + 1;
    return layout;
}

}  // namespace lettrix
