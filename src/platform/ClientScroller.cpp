// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ClientScroller.h"

#include "platform/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {

QRect FitIntoArea(const QRect& frame, const QRect& available) {
    QRect fitted = frame;
    fitted.setWidth(std::min(frame.width(), available.width()));
    fitted.setHeight(std::min(frame.height(), available.height()));
    fitted.moveLeft(std::clamp(frame.left(), available.left(), available.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(frame.top(), available.top(), available.bottom() - fitted.height() + 1));
    return fitted;
}

ClientScroller::ClientScroller(QWidget* window, QSize clientSize, QWidget* fixedTop, QWidget* fixedBottom)
    : QObject(window),
      window_(window),
      client_(clientSize - QSize(0, fixedBottom != nullptr ? fixedBottom->height() : 0)),
      fixedTop_(fixedTop),
      fixedBottom_(fixedBottom),
      horizontal_(new QScrollBar(Qt::Horizontal, window)),
      vertical_(new QScrollBar(Qt::Vertical, window)) {
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && widget != horizontal_ && widget != vertical_ && widget != fixedTop &&
            widget != fixedBottom && !widget->isWindow())
            controls_.emplace_back(widget, widget->pos());
    }
    // The controls scroll beneath the status bar: it paints its own ground.
    if (fixedBottom != nullptr) fixedBottom->setAutoFillBackground(true);
    horizontal_->setObjectName(QStringLiteral("ClientScrollH"));
    vertical_->setObjectName(QStringLiteral("ClientScrollV"));
    horizontal_->setAccessibleName(QStringLiteral("Fensterinhalt waagrecht verschieben"));
    vertical_->setAccessibleName(QStringLiteral("Fensterinhalt senkrecht verschieben"));
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, &ClientScroller::scroll);
    }
    window->installEventFilter(this);
    // Tabbing to a control out of sight brings it into sight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now->window() == window_) ensureVisible(now);
    });
    relayout();
}

int ClientScroller::top() const { return fixedTop_ ? fixedTop_->height() : 0; }

int ClientScroller::bottom() const { return fixedBottom_ ? fixedBottom_->height() : 0; }

QRect ClientScroller::visibleClientRect() const {
    QSize area = window_->size() - QSize(0, top() + bottom());
    if (vertical_->isVisibleTo(window_)) area.rwidth() -= vertical_->width();
    if (horizontal_->isVisibleTo(window_)) area.rheight() -= horizontal_->height();
    return QRect(QPoint(horizontal_->value(), vertical_->value()), area);
}

void ClientScroller::ensureVisible(QWidget* widget) {
    if (!horizontal_->isVisibleTo(window_) && !vertical_->isVisibleTo(window_)) return;
    // The control's place in the client area, whatever it is nested in.
    // The control with its focus ring around it.
    const int ring = FocusRing::marginFor(widget);
    const QRect place = QRect(widget->mapTo(window_, QPoint(0, -top())) + visibleClientRect().topLeft(), widget->size())
                            .adjusted(-ring, -ring, ring, ring);
    const QRect seen = visibleClientRect();
    if (seen.contains(place)) return;
    if (place.right() > seen.right()) horizontal_->setValue(place.right() - seen.width() + 1);
    if (place.left() < horizontal_->value()) horizontal_->setValue(place.left());
    if (place.bottom() > seen.bottom()) vertical_->setValue(place.bottom() - seen.height() + 1);
    if (place.top() < vertical_->value()) vertical_->setValue(place.top());
}

bool ClientScroller::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize) relayout();
        if (type == QEvent::Show && !placed_) {
            placed_ = true;
            fitIntoScreen();
        }
    }
    return QObject::eventFilter(watched, event);
}

QMargins ClientScroller::frame() const {
    const QWindow* handle = window_->windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

bool ClientScroller::frameKnown() const { return !frame().isNull(); }

void ClientScroller::fitIntoScreen() {
    const QScreen* screen = window_->screen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    // The frame the window system puts around the window: until it is known
    // (the first time the window is shown), room for a title bar and the
    // edges of common window managers. Until then the window's position is
    // that of its frame's top left corner, where the client area follows.
    const bool known = frameKnown();
    const QRect clientRect = window_->geometry();
    const QMargins frame = known ? this->frame() : QMargins(4, 30, 4, 8);
    const QRect client =
        known ? clientRect : QRect(window_->pos() + QPoint(frame.left(), frame.top()), window_->size());
    const QRect fitted = FitIntoArea(client.marginsAdded(frame), available).marginsRemoved(frame);
    // The client area's place and size: the window system frames it there.
    if (fitted != clientRect) window_->setGeometry(fitted);
}

void ClientScroller::relayout() {
    const int extent = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vertical_);
    const int top = this->top();
    const int bottom = this->bottom();
    const QSize size = window_->size() - QSize(0, top + bottom);
    if (fixedTop_) {
        fixedTop_->setGeometry(0, 0, window_->width(), top);
        fixedTop_->raise();
    }
    if (fixedBottom_) {
        fixedBottom_->setGeometry(0, window_->height() - bottom, window_->width(), bottom);
        fixedBottom_->raise();
    }
    bool needH = size.width() < client_.width();
    bool needV = size.height() < client_.height();
    // A scroll bar takes room from the other direction.
    if (needH && !needV) needV = size.height() - extent < client_.height();
    if (needV && !needH) needH = size.width() - extent < client_.width();
    const int width = size.width() - (needV ? extent : 0);
    const int height = size.height() - (needH ? extent : 0);
    horizontal_->setVisible(needH);
    vertical_->setVisible(needV);
    horizontal_->setRange(0, needH ? client_.width() - width : 0);
    vertical_->setRange(0, needV ? client_.height() - height : 0);
    horizontal_->setPageStep(std::max(width, 1));
    vertical_->setPageStep(std::max(height, 1));
    horizontal_->setSingleStep(20);
    vertical_->setSingleStep(20);
    horizontal_->setGeometry(0, top + height, width, extent);
    vertical_->setGeometry(width, top, extent, height);
    horizontal_->raise();
    vertical_->raise();
    scroll();
}

void ClientScroller::scroll() {
    const QPoint offset(horizontal_->value(), vertical_->value());
    for (auto& [widget, place] : controls_)
        if (widget) widget->move(place - offset);
}

}  // namespace platform
