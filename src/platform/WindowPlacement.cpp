// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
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

}  // namespace platform
