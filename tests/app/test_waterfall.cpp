// SPDX-License-Identifier: GPL-3.0-or-later
// The waterfall of the listening windows on its own, fed rows of levels as
// the listener gives them: what it shows (checked on its pixels), how it
// keeps a whole recording in a fixed store, and picking a station by a
// click and by the arrow keys.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <vector>

#include "platform/Contrast.h"
#include "platform/FocusRing.h"
#include "sound/StationPicker.h"
#include "sound/Waterfall.h"

namespace {

constexpr double kBinHz = 31.25;
constexpr std::size_t kBins = 97;  // 0 to 3000 Hz

// A row of noise at -100 dB with a tone of `db` at each of `tones` (on a
// bin's centre, a multiple of 31.25 Hz).
std::vector<float> Row(std::initializer_list<double> tones, float db = -40) {
    std::vector<float> row(kBins, -100.0f);
    for (double hz : tones) row[static_cast<std::size_t>(std::lround(hz / kBinHz))] = db;
    return row;
}

void Feed(Waterfall& w, const std::vector<float>& row, int times) {
    for (int i = 0; i < times; ++i) w.addRow(row.data(), row.size(), kBinHz);
}

// How bright a pixel is, 0 to 1.
double Brightness(const QImage& image, int x, int y) { return platform::RelativeLuminance(image.pixelColor(x, y)); }

}  // namespace

class TestWaterfall : public QObject {
    Q_OBJECT
private slots:
    // Live, the newest line at the top: a tone that moved from 750 to
    // 1500 Hz shows at 1500 Hz above and at 750 Hz below; noise is dark.
    void showsTheNewestRowsOnTop() {
        Waterfall w;
        w.resize(600, 300);
        Feed(w, Row({750}), 100);
        Feed(w, Row({1500}), 40);
        const QImage shot = w.grab().toImage();
        const QRect plot = w.plotRect();
        QCOMPARE(w.lines().lines(), 140);
        const int newer = plot.top() + 20;
        const int older = plot.top() + 80;
        QVERIFY(Brightness(shot, w.xOf(1500), newer) > 0.5);
        QVERIFY(Brightness(shot, w.xOf(750), newer) < 0.02);
        QVERIFY(Brightness(shot, w.xOf(750), older) > 0.5);
        QVERIFY(Brightness(shot, w.xOf(1500), older) < 0.02);
        QVERIFY(Brightness(shot, w.xOf(2500), older) < 0.02);
        // Below the lines heard so far the ground stays dark.
        QVERIFY(Brightness(shot, w.xOf(750), plot.top() + 200) < 0.02);
    }

    // Live lines merge a few rows each (their maximum, so a dot of one row
    // stays), and the ring keeps the newest kLines lines, no more.
    void liveRingKeepsTheNewest() {
        WaterfallLines lines(WaterfallLines::Mode::Live, 3);
        const std::vector<float> quiet = Row({});
        const std::vector<float> dot = Row({1000});
        lines.addRow(quiet.data(), kBins, kBinHz);
        lines.addRow(dot.data(), kBins, kBinHz);
        lines.addRow(quiet.data(), kBins, kBinHz);
        QCOMPARE(lines.lines(), 1);
        const int x1000 = static_cast<int>(1000 / WaterfallLines::kTopHz * WaterfallLines::kColumns);
        QVERIFY(lines.at(0, x1000) > 200);
        QVERIFY(lines.at(0, x1000 + 20) < 40);
        for (int i = 0; i < 3 * (WaterfallLines::kLines + 10); ++i) lines.addRow(quiet.data(), kBins, kBinHz);
        QCOMPARE(lines.lines(), WaterfallLines::kLines);
        for (int age = 0; age < WaterfallLines::kLines; ++age) QVERIFY(lines.at(age, x1000) < 40);
    }

    // A whole recording fits the store at any length: full, it merges its
    // lines pairwise (their maximum), so one short burst is still seen; the
    // picture fills the height with the start at the bottom.
    void wholeFileFitsTheHeight() {
        const int x500 = static_cast<int>(500 / WaterfallLines::kTopHz * WaterfallLines::kColumns);
        const int x2000 = static_cast<int>(2000 / WaterfallLines::kTopHz * WaterfallLines::kColumns);
        const int x2500 = static_cast<int>(2500 / WaterfallLines::kTopHz * WaterfallLines::kColumns);
        for (const int rows : {300, 5000, 40000}) {
            WaterfallLines lines(WaterfallLines::Mode::WholeFile);
            const std::vector<float> low = Row({500});
            const std::vector<float> high = Row({2000});
            const std::vector<float> burst = Row({500, 2000, 2500});
            for (int i = 0; i < rows; ++i) {
                const std::vector<float>& row = i == rows / 4 ? burst : i < rows / 2 ? low : high;
                lines.addRow(row.data(), kBins, kBinHz);
            }
            lines.flush();
            QCOMPARE(lines.rows(), std::uint64_t(rows));
            QVERIFY(lines.lines() <= WaterfallLines::kLines);
            QVERIFY(lines.lines() >= std::min(rows, WaterfallLines::kLines / 2));
            const int n = lines.lines();
            QVERIFY(lines.at(0, x2000) > 200 && lines.at(0, x500) < 40);          // the end
            QVERIFY(lines.at(n - 1, x500) > 200 && lines.at(n - 1, x2000) < 40);  // the start
            int burstLines = 0;
            for (int age = 0; age < n; ++age) burstLines += lines.at(age, x2500) > 200 ? 1 : 0;
            QVERIFY2(burstLines >= 1 && burstLines <= 2, qPrintable(QString::number(burstLines)));

            Waterfall w;
            w.resize(500, 260);
            w.setLines(lines);
            const QImage shot = w.grab().toImage();
            const QRect plot = w.plotRect();
            QVERIFY(Brightness(shot, w.xOf(2000), plot.top() + 3) > 0.5);
            QVERIFY(Brightness(shot, w.xOf(500), plot.bottom() - 3) > 0.5);
            QVERIFY(Brightness(shot, w.xOf(500), plot.top() + 3) < 0.02);
        }
    }

    // The stations: a mark at each tone above the spectrum, filled for the
    // one read, hollow for the others; brackets beside each trace in a
    // colour that stands out from the dark ground. Labels and marks in the
    // window's text colour.
    void marksTheStations() {
        Waterfall w;
        w.resize(600, 300);
        Feed(w, Row({750, 1500}), 50);
        w.setStations({{2, 1500, 0, true}, {1, 750, 22, true}});
        w.setSelected(1);
        const QImage shot = w.grab().toImage();
        const QRect plot = w.plotRect();
        const QColor ground = w.palette().color(QPalette::Window);
        const QColor text = w.palette().color(QPalette::WindowText);
        QCOMPARE(shot.pixelColor(w.xOf(750), plot.top() - 6), text);     // filled
        QCOMPARE(shot.pixelColor(w.xOf(1500), plot.top() - 6), ground);  // hollow
        QCOMPARE(shot.pixelColor(w.xOf(2200), plot.top() - 6), ground);  // no station
        auto bracketAt = [&](int x) {
            for (int dx = -1; dx <= 1; ++dx)
                if (shot.pixelColor(x + dx, plot.top() + 3) == Waterfall::markColour()) return true;
            return false;
        };
        const int gap = std::max(4, plot.width() * 40 / 3000);
        QVERIFY(bracketAt(w.xOf(750) - gap) && bracketAt(w.xOf(750) + gap));
        QVERIFY(bracketAt(w.xOf(1500) - gap));
        QVERIFY(!bracketAt(w.xOf(2200)));
        // Seen against the darker half of the colour map (the noise), and
        // the labels against the window.
        for (int i = 0; i < 128; ++i)
            QVERIFY2(platform::ContrastRatio(Waterfall::markColour(), Waterfall::levelColour(i)) >= 3.0,
                     qPrintable(QString::number(i)));
        QVERIFY(platform::ContrastRatio(text, ground) >= 4.5);
        // The map rises in brightness, so a stronger tone is always lighter.
        for (int i = 1; i < 256; ++i)
            QVERIFY(platform::RelativeLuminance(Waterfall::levelColour(i)) >=
                    platform::RelativeLuminance(Waterfall::levelColour(i - 1)));
    }

    // A click near a trace or on its mark picks that station; elsewhere
    // nothing. The arrow keys move to the neighbouring station, Home and End
    // to the ends; the description names the station picked.
    void picksByClickAndKeys() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("Vorher"), &window);
        auto* w = new Waterfall(&window);
        layout->addWidget(before);
        layout->addWidget(w);
        window.resize(640, 360);
        platform::FocusRing::install();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Feed(*w, Row({625, 750, 1750}), 50);
        w->setStations({{5, 750, 18, true}, {3, 625, 25, true}, {9, 1750, 0, false}});
        // A screen reader meets a chart by that name, described by the station
        // chosen.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(w);
        QVERIFY(spoken != nullptr);
        QCOMPARE(spoken->role(), QAccessible::Chart);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Wasserfall"));
        QCOMPARE(spoken->text(QAccessible::Description), QStringLiteral("Kein Sender gew\u00E4hlt"));
        QSignalSpy picked(w, &Waterfall::stationPicked);
        const QRect plot = w->plotRect();

        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->xOf(1750) + 4, plot.center().y()));
        QCOMPARE(picked.takeFirst().at(0).toInt(), 9);
        QCOMPARE(w->selected(), 9);
        QCOMPARE(w->accessibleDescription(), QStringLiteral("Sender 1750 Hz"));
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->xOf(625) - 3, plot.top() - 5));  // the mark
        QCOMPARE(picked.takeFirst().at(0).toInt(), 3);
        QCOMPARE(w->accessibleDescription(), QStringLiteral("Sender 625 Hz, 25 WpM"));
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->xOf(2500), plot.center().y()));
        QVERIFY(picked.isEmpty());
        QCOMPARE(w->selected(), 3);

        // The keys, with the focus reached by Tab and the ring around it.
        before->setFocus();
        QTest::keyClick(&window, Qt::Key_Tab);
        QVERIFY(w->hasFocus());
        QCOMPARE(platform::FocusRing::instance()->target(), w);
        struct Step {
            Qt::Key key;
            int selected;
            bool emitted;
        };
        const Step steps[] = {{Qt::Key_Right, 5, true}, {Qt::Key_Right, 9, true}, {Qt::Key_Right, 9, false},
                              {Qt::Key_Home, 3, true},  {Qt::Key_Left, 3, false}, {Qt::Key_End, 9, true},
                              {Qt::Key_Left, 5, true}};
        for (const Step& s : steps) {
            QTest::keyClick(w, s.key);
            QCOMPARE(w->selected(), s.selected);
            QCOMPARE(picked.size(), s.emitted ? 1 : 0);
            if (s.emitted) QCOMPARE(picked.takeFirst().at(0).toInt(), s.selected);
        }
        QCOMPARE(spoken->text(QAccessible::Description), QStringLiteral("Sender 750 Hz, 18 WpM"));
        // Set from outside: highlighted, no signal.
        w->setSelected(9);
        QVERIFY(picked.isEmpty());
        QCOMPARE(w->accessibleDescription(), QStringLiteral("Sender 1750 Hz"));
    }

    // The list beside the waterfall: a pick in either shows in the other
    // and is reported once; the entries name tone and speed and mark the
    // station read. Shown again with the same stations, the entries stay
    // (a screen reader keeps its place) and nothing is reported.
    void listAndWaterfallInStep() {
        StationPicker picker;
        picker.resize(800, 300);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.Stations->accessibleName(), QStringLiteral("Geh\u00F6rte Sender"));
        QCOMPARE(picker.StationsLabel->buddy(), picker.Stations);
        QSignalSpy picked(&picker, &StationPicker::stationPicked);
        const std::vector<Waterfall::Station> stations = {{7, 1500, 0, true}, {4, 712.4, 22.3, true}};
        picker.showStations(stations, 4);
        QVERIFY(picked.isEmpty());
        auto entries = [&] {
            QStringList list;
            for (int i = 0; i < picker.Stations->count(); ++i) list << picker.Stations->item(i)->text();
            return list;
        };
        QCOMPARE(entries(),
                 (QStringList{QStringLiteral("712 Hz \u00B7 22 WpM \u2013 wird gelesen"), QStringLiteral("1500 Hz")}));
        QCOMPARE(picker.Stations->currentStation(), 4);
        QCOMPARE(picker.Spectrum->selected(), 4);

        // A click on the 1500 Hz trace.
        Waterfall* w = picker.Spectrum;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->xOf(1500), w->plotRect().center().y()));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.takeFirst().at(0).toInt(), 7);
        QCOMPARE(picker.Stations->currentStation(), 7);
        QCOMPARE(entries(),
                 (QStringList{QStringLiteral("712 Hz \u00B7 22 WpM"), QStringLiteral("1500 Hz \u2013 wird gelesen")}));
        // Up in the list.
        picker.Stations->setFocus();
        QTest::keyClick(picker.Stations, Qt::Key_Up);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.takeFirst().at(0).toInt(), 4);
        QCOMPARE(w->selected(), 4);
        QCOMPARE(w->accessibleDescription(), QStringLiteral("Sender 712 Hz, 22 WpM"));

        // The display's refresh: the same entries, a speed measured since.
        QListWidgetItem* first = picker.Stations->item(0);
        picker.showStations({{7, 1500, 30, true}, {4, 712.4, 22.3, true}}, 4);
        QVERIFY(picked.isEmpty());
        QCOMPARE(picker.Stations->item(0), first);
        QCOMPARE(picker.Stations->item(1)->text(), QStringLiteral("1500 Hz \u00B7 30 WpM"));
        QCOMPARE(picker.Stations->currentRow(), 0);
        // A station more: the one read stays current.
        picker.showStations({{7, 1500, 30, true}, {4, 712.4, 22.3, true}, {9, 450, 0, true}}, 4);
        QVERIFY(picked.isEmpty());
        QCOMPARE(picker.Stations->count(), 3);
        QCOMPARE(picker.Stations->currentStation(), 4);
    }
};

QTEST_MAIN(TestWaterfall)
#include "test_waterfall.moc"
