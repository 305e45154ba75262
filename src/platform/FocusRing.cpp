// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FocusRing.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>

namespace platform {

namespace {

FocusRing* g_ring = nullptr;

// The control a focused widget belongs to: the spin box of its line edit,
// and so on up the focus proxies.
QWidget* ControlOf(QWidget* w) {
    while (w != nullptr && w->parentWidget() != nullptr && w->parentWidget()->focusProxy() == w) w = w->parentWidget();
    return w;
}

}  // namespace

// The ring follows the focus itself; QFocusFrame's own tracking
// (setWidget) stays unused.
FocusRing::FocusRing() : QFocusFrame(nullptr) {
    setObjectName(QStringLiteral("FocusRing"));
    setAccessibleName(QStringLiteral("Fokusrahmen"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QObject::destroyed, [] { g_ring = nullptr; });
}

void FocusRing::install() {
    static QPointer<QApplication> installedIn;
    if (qApp == nullptr || installedIn == qApp) return;
    installedIn = qApp;
    // The ring lives in the window of the control it surrounds and goes with
    // that window; the next focus change makes a new one.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (g_ring == nullptr) g_ring = new FocusRing;
        g_ring->follow(now);
    });
    if (g_ring == nullptr) g_ring = new FocusRing;
    g_ring->follow(QApplication::focusWidget());
}

FocusRing* FocusRing::instance() { return g_ring; }

QColor FocusRing::colourOn(const QColor& ground) {
    return ground.lightnessF() >= 0.5 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

int FocusRing::marginFor(const QWidget* control) {
    // Items that stand edge to edge with their neighbours get the ring on
    // their own edge; every other control has room around it.
    if (qobject_cast<const QRadioButton*>(control) != nullptr || qobject_cast<const QCheckBox*>(control) != nullptr ||
        qobject_cast<const QTabBar*>(control) != nullptr)
        return 0;
    // A control that fills its parent (a page, a scrolled area) has no room
    // around it either.
    const int m = kWidth + 1;
    const QWidget* parent = control->parentWidget();
    if (parent != nullptr && !parent->rect().contains(control->geometry().adjusted(-m, -m, m, m))) return 0;
    return m;
}

void FocusRing::follow(QWidget* focused) {
    QWidget* control = ControlOf(focused);
    if (target_ != nullptr) target_->removeEventFilter(this);
    target_ = nullptr;
    const bool shown = control != nullptr && !control->isWindow() && control->parentWidget() != nullptr &&
                       control->window()->windowType() != Qt::Popup && control != this;
    if (!shown) {
        hide();
        return;
    }
    target_ = control;
    target_->installEventFilter(this);
    if (parentWidget() != control->parentWidget()) setParent(control->parentWidget());
    place();
}

void FocusRing::place() {
    if (target_ == nullptr || !target_->isVisible()) {
        hide();
        return;
    }
    const int m = marginFor(target_);
    setGeometry(target_->geometry().adjusted(-m, -m, m, m));
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ZOrderChange:
            case QEvent::ParentChange: place(); break;
            default: break;
        }
    }
    return QFocusFrame::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    if (target_ == nullptr) return;
    QPainter p(this);
    const QWidget* ground = parentWidget() != nullptr ? parentWidget() : target_.data();
    QPen pen(colourOn(ground->palette().color(ground->backgroundRole())), kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal half = kWidth / 2.0;
    p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

}  // namespace platform
