// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard focus made plain to see: a ring two pixels wide around the
// control that has the focus, in every window, in a colour that stands out
// from the window's ground (at least 3:1). The frame the style gives the
// default buttons is thin and blue; the ring is set apart from it by width,
// colour and place (it lies outside the control). It is a focus frame to
// Qt, which leaves such frames out of the controls a screen reader is shown.
#pragma once

#include <QColor>
#include <QFocusFrame>
#include <QPointer>
#include <QWidget>

namespace platform {

class FocusRing : public QFocusFrame {
    Q_OBJECT
public:
    // Follows the focus of the whole application from now on; once.
    static void install();
    // The ring of the application, or null before install().
    static FocusRing* instance();

    // The control the ring surrounds, or null when it is hidden.
    QWidget* target() const { return target_; }
    // The ring's colour on a ground of the given colour: black on a light
    // ground, white on a dark one.
    static QColor colourOn(const QColor& ground);
    // Pixels between the control's edge and the ring's outer edge.
    static int marginFor(const QWidget* control);

    static constexpr int kWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusRing();
    void follow(QWidget* focused);
    void place();

    QPointer<QWidget> target_;
};

}  // namespace platform
