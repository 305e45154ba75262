// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

constexpr const char* kPlaced = "lettrixPlaced";

}  // namespace

void ShowBeside(QWidget* window, const QWidget* owner) {
    if (!window->property(kPlaced).toBool() && owner != nullptr) {
        window->setProperty(kPlaced, true);
        // A window laid out by its layouts takes its size when first shown;
        // it is centred at that size.
        if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
        QSize frame = window->frameGeometry().size();
        // Not framed yet: it gets the frame its owner has.
        if (frame == window->size()) {
            const QRect ownerFrame = owner->frameGeometry();
            frame += ownerFrame.size() - owner->size();
        }
        QRect target(QPoint(0, 0), frame);
        target.moveCenter(owner->frameGeometry().center());
        const QScreen* screen = owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            const QRect room = screen->availableGeometry();
            // Within the screen; a window larger than it keeps its top left
            // corner in sight.
            target.moveLeft(std::max(room.left(), std::min(target.left(), room.right() + 1 - target.width())));
            target.moveTop(std::max(room.top(), std::min(target.top(), room.bottom() + 1 - target.height())));
        }
        window->move(target.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

namespace {

// A scroll area whose wished size is that of what it holds: the window asks
// for room for all of its controls, and scrolls them where the screen gives
// it less.
class ContentArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return widget() != nullptr ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }
};

}  // namespace

QWidget* ScrollingContent(QWidget* window) {
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new ContentArea(window);
    scroller->setObjectName(QStringLiteral("Scroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->horizontalScrollBar()->setAccessibleName(QStringLiteral("Fensterinhalt waagrecht verschieben"));
    scroller->verticalScrollBar()->setAccessibleName(QStringLiteral("Fensterinhalt senkrecht verschieben"));
    outer->addWidget(scroller);
    auto* content = new QWidget(scroller);
    // A control that gets the focus is scrolled into sight, by Tab (the
    // scroll area does that) as by its letter or a click.
    QObject::connect(qApp, &QApplication::focusChanged, scroller, [scroller, content](QWidget*, QWidget* now) {
        if (now != nullptr && content->isAncestorOf(now)) scroller->ensureWidgetVisible(now);
    });
    return content;
}

void FitToScreen(QWidget* window, QWidget* content, const QScreen* screen) {
    auto* scroller = qobject_cast<QScrollArea*>(content->parentWidget());
    if (scroller == nullptr) return;
    scroller->setWidget(content);
    if (screen == nullptr) screen = window->screen();
    if (screen == nullptr) return;
    // Room for the title bar above the window.
    const QSize room = screen->availableGeometry().size() -
                       QSize(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) +
                                    window->fontMetrics().height());
    QSize size = window->sizeHint();
    if (size.height() > room.height()) {
        size.setHeight(room.height());
        size.rwidth() += window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);  // beside them
    }
    window->resize(size.boundedTo(room));
}

}  // namespace platform
