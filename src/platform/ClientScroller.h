// SPDX-License-Identifier: GPL-3.0-or-later
// Windows laid out at fixed positions on a screen too small for them: the
// window opens inside the available screen area, and when it is smaller than
// the client area its controls scroll under two scroll bars instead of
// being cut off. On a screen that holds the window nothing changes.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <utility>
#include <vector>

namespace platform {

// Where a window with the frame `frame` stands so that it lies inside
// `available`: moved in, and shrunk where it is larger.
QRect FitIntoArea(const QRect& frame, const QRect& available);

class ClientScroller : public QObject {
    Q_OBJECT
public:
    // Takes the window's child controls at their present places as the
    // client area of `clientSize`. A `fixedTop` control (a menu bar) stays at
    // the top across the window's width and does not scroll; the client area
    // starts below it. A `fixedBottom` control (a status bar), the last rows
    // of the client area, stays at the window's bottom across its width, so
    // that it is in sight however small the window; the scrolled part of the
    // client area ends above it. At full size both stand where they were.
    ClientScroller(QWidget* window, QSize clientSize, QWidget* fixedTop = nullptr, QWidget* fixedBottom = nullptr);

    QScrollBar* horizontal() const { return horizontal_; }
    QScrollBar* vertical() const { return vertical_; }
    // The part of the client area in sight, in client coordinates (0, 0 is
    // the top left corner below the fixed top control).
    QRect visibleClientRect() const;
    // Scrolls so that `widget`, a control of the window, is in sight.
    void ensureVisible(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void scroll();
    void fitIntoScreen();
    // The frame the window system has put around the window, or none.
    QMargins frame() const;
    bool frameKnown() const;
    int top() const;
    int bottom() const;

    QWidget* window_;
    QSize client_;
    QPointer<QWidget> fixedTop_;
    QPointer<QWidget> fixedBottom_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    std::vector<std::pair<QPointer<QWidget>, QPoint>> controls_;
    bool placed_ = false;  // fitted when first shown
};

}  // namespace platform
