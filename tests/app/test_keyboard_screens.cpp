// SPDX-License-Identifier: GPL-3.0-or-later
// Both windows by keyboard and on any screen: the tab order, Enter, Space
// and Escape, focus after an action disables the focused control, readable
// counts, captions that fit their controls, row labels level with the lines
// they number, and a client area that scrolls on a small screen.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <cmath>
#include <functional>

#include "app_fixture.h"
#include "charts/CodeTables.h"
#include "platform/ClientScroller.h"
#include "platform/Contrast.h"
#include "platform/FocusRing.h"

using lettrix::Text;

namespace {

// Relative luminance of a colour (sRGB), as contrast ratios use it.
double Luminance(QColor c) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// Contrast between the darkest pixel of a rendered control and its ground
// (the colour of its centre-left corner area, where no text stands).
double RenderedContrast(QWidget* w) {
    const QImage image = w->grab().toImage();
    double darkest = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, Luminance(image.pixelColor(x, y)));
    const double ground = Luminance(image.pixelColor(image.width() - 4, image.height() / 2));
    return (std::max(ground, darkest) + 0.05) / (std::min(ground, darkest) + 0.05);
}

double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a focus ring as the window renders it: along each edge of
// `ring` (window coordinates, the ring's outer edge) that lies inside
// `visible`, the median over the edge of the contrast between the ring's
// outer line and the pixels just outside it (where they are in sight) and
// just inside the ring; the weakest edge counts. -1 when no edge can be
// measured.
double RingContrast(const QImage& shot, QRect ring, QRect visible) {
    const int w = platform::FocusRing::kWidth;
    double weakest = -1;
    auto edge = [&](QPoint from, QPoint along, QPoint outward, int length) {
        std::vector<double> contrasts;
        for (int i = 4; i < length - 4; ++i) {
            const QPoint at = from + along * i;
            const QPoint out = at + outward;
            const QPoint in = at - outward * w;
            // Where the ring lies on the parent's edge, the inside alone.
            if (!visible.contains(at) || !visible.contains(in)) return;
            const QColor ringColour = shot.pixelColor(at);
            double c = Contrast(ringColour, shot.pixelColor(in));
            if (visible.contains(out)) c = std::min(c, Contrast(ringColour, shot.pixelColor(out)));
            contrasts.push_back(c);
        }
        if (contrasts.empty()) return;
        std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
        const double median = contrasts[contrasts.size() / 2];
        weakest = weakest < 0 ? median : std::min(weakest, median);
    };
    edge(ring.topLeft(), {1, 0}, {0, -1}, ring.width());
    edge(ring.bottomLeft(), {1, 0}, {0, 1}, ring.width());
    edge(ring.topLeft(), {0, 1}, {-1, 0}, ring.height());
    edge(ring.topRight(), {0, 1}, {1, 0}, ring.height());
    return weakest;
}

// The ring around the control with the focus, measured on the rendered
// window: "" when it stands out at least 3:1, else what is wrong.
QString FocusRingProblem(QWidget* window) {
    QWidget* focused = QApplication::focusWidget();
    platform::FocusRing* ring = platform::FocusRing::instance();
    if (focused == nullptr || ring == nullptr) return QStringLiteral("no focus or no ring");
    const QString name = focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                                         : focused->objectName();
    if (!ring->isVisible() || ring->target() == nullptr) return name + QStringLiteral(": no ring");
    const QImage shot = window->grab().toImage();
    const QRect rect(ring->mapTo(window, QPoint(0, 0)), ring->size());
    QWidget* parent = ring->parentWidget();
    const QRect visible = QRect(parent->mapTo(window, QPoint(0, 0)), parent->size()) & shot.rect();
    const double contrast = RingContrast(shot, rect, visible);
    if (contrast < 3.0) return QStringLiteral("%1: contrast %2").arg(name).arg(contrast);
    return {};
}

// The captioned controls of a window whose caption does not fit them, as
// "name: needed > width".
QStringList Clipped(QWidget* window) {
    QStringList clipped;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        int needed = 0;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
            needed = b->sizeHint().width();
        else if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty())
            needed = l->sizeHint().width();
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty())
            needed = g->fontMetrics().horizontalAdvance(g->title()) + 16;
        if (needed > w->width())
            clipped << QStringLiteral("%1: %2 > %3").arg(w->objectName()).arg(needed).arg(w->width());
    }
    return clipped;
}

// Keyboard focus needs an active window.
void Activate(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void Clean(AppFixture& app, lettrix::TextView input, int mode = 0) {
    app.setInput(input);
    app.selectMode(mode);
    AppFixture::click(app.form1->BitBtn4);
}

// The display lines of the input pane as laid out: their text.
QStringList PaneLines(QPlainTextEdit* pane) {
    QStringList lines;
    for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next()) {
        pane->document()->documentLayout()->blockBoundingRect(b);
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            lines << b.text().mid(line.textStart(), line.textLength());
        }
    }
    return lines;
}

}  // namespace

class TestKeyboardScreens : public QObject {
    Q_OBJECT
private slots:
    void tabLeavesTheInputPane();
    void tabOrderReachesEveryControl();
    void focusMovesOnWhenAnActionDisablesIt();
    void enterSpaceAndEscape();
    void countsAreReadable();
    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
    void rowLabelsStandBesideTheirLines();
    void blockLinesEndAtTheLabelCount_data();
    void blockLinesEndAtTheLabelCount();
    void fitIntoArea_data();
    void fitIntoArea();
    void smallWindowScrolls();
    void windowsOpenInsideTheScreen();
    void contrastRatio_data();
    void contrastRatio();
    void codeTablesClose();
    void focusRingOnEveryControl();
    void focusRingIsNoControlForScreenReaders();
};

void TestKeyboardScreens::tabLeavesTheInputPane() {
    AppFixture app;
    platform::Memo* pane = app.form1->Memo1;
    Activate(app.form1.get());
    app.setInput("Hallo");
    pane->setFocus();
    pane->moveCursor(QTextCursor::End);
    QTest::keyClick(pane, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pane->text(), Text("Hallo\t"));
    QTest::keyClick(pane, Qt::Key_Tab);
    QVERIFY(!pane->hasFocus());
    QCOMPARE(pane->text(), Text("Hallo\t"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(pane->hasFocus());
}

// Tab from the input pane visits every enabled control of the window once
// and comes back; each has an accessible name.
void TestKeyboardScreens::tabOrderReachesEveryControl() {
    AppFixture app;
    TForm1& f = *app.form1;
    Activate(&f);
    f.Memo1->setFocus();
    QList<QWidget*> visited;
    QWidget* w = f.Memo1;
    for (int i = 0; i < 200; ++i) {
        visited << w;
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        QVERIFY(w != nullptr);
        if (w == f.Memo1) break;
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Memo1));
    for (QWidget* v : visited) {
        QVERIFY2(!v->accessibleName().isEmpty(), qPrintable(v->objectName()));
        QCOMPARE(visited.count(v), 1);
    }
    for (QAbstractButton* b : f.findChildren<QAbstractButton*>())
        if (b->isEnabled() && b->isVisible() && !qobject_cast<QRadioButton*>(b))
            QVERIFY2(visited.contains(b), qPrintable(b->objectName()));
}

void TestKeyboardScreens::focusMovesOnWhenAnActionDisablesIt() {
    AppFixture app;
    TForm1& f = *app.form1;
    Activate(&f);
    app.setInput("Hallo");
    QRadioButton* item = f.RadioGroup1->item(0);
    item->setFocus();
    QTest::keyClick(item, Qt::Key_Return);  // starts the cleaning, which locks the selector
    QCOMPARE(f.Memo1->text(), Text("HALLO"));
    QWidget* now = QApplication::focusWidget();
    QVERIFY(now != nullptr);
    QVERIFY(now->isEnabled());
    QCOMPARE(now->window(), static_cast<QWidget*>(&f));

    // A button that disables itself hands the focus on as well.
    f.Button6->setFocus();
    QTest::keyClick(f.Button6, Qt::Key_Space);
    QVERIFY(!f.Button6->isEnabled());
    QVERIFY(QApplication::focusWidget() != nullptr && QApplication::focusWidget()->isEnabled());
}

void TestKeyboardScreens::enterSpaceAndEscape() {
    AppFixture app;
    TForm1& f = *app.form1;
    Clean(app, "Hallo");
    // Enter on a focused button of the main window and of "Pictavo".
    f.Button9->setFocus();
    QTest::keyClick(f.Button9, Qt::Key_Enter);
    QCOMPARE(f.Memo2->text(), Text("01001000 01000001 01001100 01001100 01001111 "));
    AppFixture::click(f.Button2);
    TForm2& g = *app.form2;
    QVERIFY(g.isVisible());
    Activate(&g);
    g.BitBtn2->setFocus();
    QTest::keyClick(g.BitBtn2, Qt::Key_Return);
    QVERIFY(!g.BitBtn2->isEnabled());  // "Code eintragen" ran
    g.BitBtn1->setFocus();
    QTest::keyClick(&g, Qt::Key_Escape);
    QVERIFY(!g.isVisible());
    QVERIFY(f.isVisible());
    // Space still presses, and the accelerators still work.
    AppFixture::click(f.Button2);
    Activate(&g);
    g.BitBtn1->setFocus();
    QTest::keyClick(g.BitBtn1, Qt::Key_Space);
    QVERIFY(!g.isVisible());
    Activate(&f);
    QTest::keyClick(f.windowHandle(), Qt::Key_W, Qt::AltModifier);  // "&Wiederholen", an animated click
    QTRY_COMPARE(f.Memo1->text(), Text());
}

void TestKeyboardScreens::countsAreReadable() {
    AppFixture app;
    Clean(app, "Hallo Welt, 1234567");
    for (platform::Edit* e : {app.form1->Edit1, app.form1->Edit2}) {
        QVERIFY(!e->isEnabled());  // a display: not editable, not in the tab order
        QVERIFY2(RenderedContrast(e) >= 4.5, qPrintable(QString::number(RenderedContrast(e))));
    }
}

void TestKeyboardScreens::captionsFitTheirControls_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("start") << QString();
    for (const char* name :
         {"BitBtn4", "Button1",  "Button11", "Button4", "Button7",  "Button12", "Button13", "Button6",
          "Button9", "Button10", "Button14", "Button5", "Button15", "Button16", "BitBtn5",  "BitBtn6",
          "BitBtn7", "BitBtn8",  "Button2",  "Button3", "Button8",  "Button17"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Every captioned control of both windows, in the start state and after
// each action that sets captions, holds its whole caption in the font in use.
void TestKeyboardScreens::captionsFitTheirControls() {
    QFETCH(QString, button);
    AppFixture app;
    if (!button.isEmpty()) {
        app.setInput("11 12 01001000 72 Hallo Welt");
        if (button != QLatin1String("Button5") && button != QLatin1String("Button15") &&
            button != QLatin1String("Button10") && button != QLatin1String("Button14") &&
            button != QLatin1String("Button16") && button != QLatin1String("BitBtn4"))
            AppFixture::click(app.form1->BitBtn4);
        AppFixture::click(app.form1->findChild<QAbstractButton*>(button));
        if (button.startsWith(QLatin1String("BitBtn")) && button != QLatin1String("BitBtn4"))
            AppFixture::click(app.form1->findChild<QAbstractButton*>(button));  // and back
        AppFixture::click(app.form2->BitBtn2);
    }
    const QStringList clipped = Clipped(app.form1.get()) + Clipped(app.form2.get());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
}

// The input pane's lines are as far apart as the row labels, so that label
// i stands beside line i.
void TestKeyboardScreens::rowLabelsStandBesideTheirLines() {
    AppFixture app;
    TForm1& f = *app.form1;
    app.setInput(Text(40 * 26, 'A'));
    QCOMPARE(f.Memo1->font().pixelSize(), 16);  // the pane's font as set
    const QTextBlock block = f.Memo1->document()->begin();
    f.Memo1->document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    QVERIFY(layout->lineCount() >= 26);
    const QPoint paneOrigin = f.Memo1->viewport()->mapTo(f.GroupBox2, QPoint(0, 0));
    for (int i = 0; i < 26; ++i) {
        QCOMPARE(layout->lineAt(i).y() - layout->lineAt(0).y(), 18.0 * i);
        const QLabel* label = f.RowLabels[static_cast<std::size_t>(i)];
        const double lineMiddle = paneOrigin.y() + layout->position().y() + layout->lineAt(i).y() +
                                  layout->lineAt(i).height() / 2 - f.Memo1->verticalScrollBar()->value();
        QVERIFY2(std::abs(label->geometry().center().y() - lineMiddle) <= 6, qPrintable(QString::number(i)));
    }
}

void TestKeyboardScreens::blockLinesEndAtTheLabelCount_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("step");
    QTest::newRow("blocks of five") << QStringLiteral("BitBtn5") << 25;
    QTest::newRow("blocks of four") << QStringLiteral("BitBtn6") << 24;
}

// In a block layout label i counts the letters up to the end of line i.
void TestKeyboardScreens::blockLinesEndAtTheLabelCount() {
    QFETCH(QString, button);
    QFETCH(int, step);
    AppFixture app;
    TForm1& f = *app.form1;
    Text text;
    for (int i = 0; i < 30 * 26; ++i) text.push_back(static_cast<char>('A' + i % 26));
    Clean(app, text);
    AppFixture::click(f.findChild<QAbstractButton*>(button));
    QCOMPARE(f.RowLabels[0]->text(), QString::number(step));
    const QStringList lines = PaneLines(f.Memo1);
    int letters = 0;
    for (int i = 0; i < 26; ++i) {
        letters += QString(lines[i]).remove(u' ').size();
        QCOMPARE(QString::number(letters), f.RowLabels[static_cast<std::size_t>(i)]->text());
    }
    // Putting the blocks away gives the pane its full width back.
    const std::size_t narrow = f.Memo1->columns();
    AppFixture::click(f.findChild<QAbstractButton*>(button));
    QVERIFY(f.Memo1->columns() > narrow);
}

void TestKeyboardScreens::fitIntoArea_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");
    const QRect screen(0, 0, 1920, 1040);
    QTest::newRow("fits as it is") << QRect(267, 95, 1305, 913) << screen << QRect(267, 95, 1305, 913);
    QTest::newRow("past the right edge") << QRect(279, 155, 1658, 893) << screen << QRect(262, 147, 1658, 893);
    QTest::newRow("larger than the screen")
        << QRect(267, 95, 1305, 913) << QRect(0, 0, 1366, 728) << QRect(61, 0, 1305, 728);
    QTest::newRow("offset screen") << QRect(0, 0, 800, 600) << QRect(1920, 30, 1024, 738) << QRect(1920, 30, 800, 600);
}

void TestKeyboardScreens::fitIntoArea() {
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, fitted);
    QCOMPARE(platform::FitIntoArea(frame, available), fitted);
}

// A window smaller than its client area scrolls its controls; tabbing to a
// control out of sight brings it into sight. At full size nothing moved.
void TestKeyboardScreens::smallWindowScrolls() {
    AppFixture app;
    TForm1& f = *app.form1;
    auto* scroller = f.findChild<platform::ClientScroller*>();
    QVERIFY(scroller != nullptr);
    QVERIFY(!scroller->horizontal()->isVisible() && !scroller->vertical()->isVisible());
    Activate(&f);
    f.resize(1024, 700);
    QVERIFY(scroller->horizontal()->isVisible() && scroller->vertical()->isVisible());
    QVERIFY(!scroller->visibleClientRect().contains(QRect(f.BitBtn3->mapTo(&f, QPoint(0, 0)), f.BitBtn3->size())));
    f.BitBtn3->setFocus();
    const QRect closeButton(f.BitBtn3->mapTo(&f, QPoint(0, 0)), f.BitBtn3->size());
    QVERIFY(QRect(QPoint(0, 0), f.size()).contains(closeButton));
    QVERIFY(f.Panel1->pos() != QPoint(0, 0));
    // The menu bar does not scroll.
    QCOMPARE(f.MenuBar->pos(), QPoint(0, 0));
    QVERIFY(f.Panel1->y() < f.MenuHeight() || f.Panel1->x() < 0);
    f.resize(1297, 883 + f.MenuHeight());
    QVERIFY(!scroller->horizontal()->isVisible() && !scroller->vertical()->isVisible());
    QCOMPARE(f.Panel1->pos(), QPoint(0, f.MenuHeight()));
    QCOMPARE(f.StatusBar1->pos(), QPoint(0, 864 + f.MenuHeight()));
}

// On whatever screen the test runs (the offscreen platform's screen file:
// 1920 x 1080, and 1366 x 768 as a second ctest entry): the main window
// opens with room for its title bar above it and its frame inside the
// available area, its status bar and menu bar in sight; "Pictavo" opens
// inside the area too, and each of its buttons comes into sight when it
// takes the focus.
void TestKeyboardScreens::windowsOpenInsideTheScreen() {
    AppFixture app;
    TForm1& f = *app.form1;
    Activate(&f);
    const QRect available = f.screen()->availableGeometry();
    // The offscreen platform draws no frame: the title bar's room is left
    // above the window all the same.
    const QMargins frame = f.frameGeometry().size() == f.size() ? QMargins(0, 20, 0, 0) : QMargins();
    QVERIFY2(available.contains(f.frameGeometry().marginsAdded(frame)),
             qPrintable(QStringLiteral("%1 x %2 at %3, %4 on %5 x %6")
                            .arg(f.frameGeometry().width())
                            .arg(f.frameGeometry().height())
                            .arg(f.frameGeometry().x())
                            .arg(f.frameGeometry().y())
                            .arg(available.width())
                            .arg(available.height())));
    const QRect inWindow(QPoint(0, 0), f.size());
    QVERIFY(inWindow.contains(QRect(f.StatusBar1->mapTo(&f, QPoint(0, 0)), f.StatusBar1->size())));
    QCOMPARE(f.MenuBar->pos(), QPoint(0, 0));
    // The status bar stays in sight while the client area scrolls, and is
    // not covered by a scroll bar.
    auto* scroller = f.findChild<platform::ClientScroller*>();
    QVERIFY(scroller != nullptr);
    scroller->vertical()->setValue(scroller->vertical()->maximum());
    QCOMPARE(f.StatusBar1->geometry().bottom(), f.height() - 1);
    for (QScrollBar* bar : {scroller->horizontal(), scroller->vertical()})
        QVERIFY(!bar->isVisible() || !bar->geometry().intersects(f.StatusBar1->geometry()));
    if (!scroller->vertical()->isVisible()) QCOMPARE(f.StatusBar1->pos(), QPoint(0, 864 + f.MenuHeight()));

    Clean(app, "Hallo");
    AppFixture::click(f.Button2);
    TForm2& g = *app.form2;
    QVERIFY(g.isVisible());
    Activate(&g);
    QVERIFY(
        available.contains(g.frameGeometry().marginsAdded(g.frameGeometry().size() == g.size() ? frame : QMargins())));
    for (platform::BitBtn* button : g.findChildren<platform::BitBtn*>()) {
        if (!button->isVisibleTo(&g)) continue;
        button->setFocus(Qt::TabFocusReason);
        QVERIFY2(QRect(QPoint(0, 0), g.size()).contains(QRect(button->mapTo(&g, QPoint(0, 0)), button->size())),
                 qPrintable(button->objectName()));
    }
}

void TestKeyboardScreens::contrastRatio_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("the same colour") << QColor(0x33, 0x33, 0x33) << QColor(0x33, 0x33, 0x33) << 1.0;
    QTest::newRow("either order") << QColor(Qt::white) << QColor(0x76, 0x76, 0x76) << 4.54;
    QTest::newRow("just short of 4.5") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
}

void TestKeyboardScreens::contrastRatio() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(platform::ContrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(platform::ContrastRatio(a, b))));
}

// "Code-Tafeln" closes by its own button, which has a name for a screen
// reader, as well as by Escape.
void TestKeyboardScreens::codeTablesClose() {
    AppFixture app;
    TForm1& f = *app.form1;
    auto* action = f.findChild<QAction*>(QStringLiteral("ActionTables"));
    QVERIFY(action != nullptr);
    action->trigger();
    auto* tables = f.findChild<TCodeTables*>();
    QVERIFY(tables != nullptr && tables->isVisible());
    FIND_CHILD(QAbstractButton, close, tables, QStringLiteral("CloseTables"));
    QCOMPARE(close->text(), QStringLiteral("&Schlie\u00DFen"));
    QCOMPARE(close->accessibleName(), QStringLiteral("Code-Tafeln schlie\u00DFen"));
    QVERIFY(close->isVisible());
    AppFixture::click(close);
    QVERIFY(!tables->isVisible());
    action->trigger();
    Activate(tables);
    QTest::keyClick(tables, Qt::Key_Escape);
    QVERIFY(!tables->isVisible());
}

// Tab through every control of every window: each, when it has the focus,
// wears a ring that stands out from its surroundings at least 3:1, measured
// on the rendered window. The default buttons without the focus wear none:
// their own frame is a different thing.
void TestKeyboardScreens::focusRingOnEveryControl() {
    AppFixture app;
    TForm1& f = *app.form1;
    app.setInput("Hallo Welt");
    AppFixture::click(f.BitBtn4);
    AppFixture::click(f.Button4);  // both output panes shown
    auto tabThrough = [](QWidget* window, QWidget* first) {
        Activate(window);
        first->setFocus(Qt::TabFocusReason);
        QStringList problems;
        int visited = 0;
        for (QWidget* w = first; visited < 200; ++visited) {
            const QString problem = FocusRingProblem(window);
            if (!problem.isEmpty()) problems << problem;
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            if (w == nullptr || w == first) break;
        }
        return std::make_pair(problems, visited);
    };
    const auto [mainProblems, mainVisited] = tabThrough(&f, f.Memo1);
    QVERIFY2(mainProblems.isEmpty(), qPrintable(mainProblems.join(u'|')));
    QVERIFY(mainVisited > 20);

    // The default buttons, not focused: nothing where a ring would be.
    f.Memo1->setFocus(Qt::TabFocusReason);
    const QImage shot = f.grab().toImage();
    for (QWidget* button : {static_cast<QWidget*>(f.BitBtn4), static_cast<QWidget*>(f.Button6)}) {
        const int m = platform::FocusRing::marginFor(button);
        const QRect around = QRect(button->mapTo(&f, QPoint(0, 0)), button->size()).adjusted(-m, -m, m, m);
        const double c = RingContrast(shot, around, shot.rect());
        QVERIFY2(c >= 0 && c < 1.5, qPrintable(QStringLiteral("%1: %2").arg(button->objectName()).arg(c)));
    }

    AppFixture::click(f.Button2);
    const auto [pictavoProblems, pictavoVisited] = tabThrough(app.form2.get(), app.form2->BitBtn2);
    QVERIFY2(pictavoProblems.isEmpty(), qPrintable(pictavoProblems.join(u'|')));
    QVERIFY(pictavoVisited >= 3);

    f.findChild<QAction*>(QStringLiteral("ActionTables"))->trigger();
    auto* tables = f.findChild<TCodeTables*>();
    for (int page : {0, 8}) {
        tables->pages()->setCurrentIndex(page);
        const auto [tableProblems, tableVisited] = tabThrough(tables, tables->pages()->tabBar());
        QVERIFY2(tableProblems.isEmpty(), qPrintable(tableProblems.join(u'|')));
        QVERIFY(tableVisited >= 2);
    }
}

// The ring is decoration: a screen reader walking the window's controls
// does not meet it, and it never takes the focus.
void TestKeyboardScreens::focusRingIsNoControlForScreenReaders() {
    AppFixture app;
    TForm1& f = *app.form1;
    Activate(&f);
    f.Memo1->setFocus(Qt::TabFocusReason);
    platform::FocusRing* ring = platform::FocusRing::instance();
    QVERIFY(ring != nullptr && ring->isVisible());
    QCOMPARE(ring->accessibleName(), QStringLiteral("Fokusrahmen"));
    QCOMPARE(ring->focusPolicy(), Qt::NoFocus);
    QStringList met;
    int walked = 0;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
        ++walked;
        if (iface->object() == ring) met << iface->text(QAccessible::Name);
        for (int i = 0; i < iface->childCount(); ++i)
            if (QAccessibleInterface* child = iface->child(i)) walk(child);
    };
    walk(QAccessible::queryAccessibleInterface(&f));
    QVERIFY(walked > 20);
    QVERIFY2(met.isEmpty(), qPrintable(met.join(u'|')));
}

QTEST_MAIN(TestKeyboardScreens)
#include "test_keyboard_screens.moc"
