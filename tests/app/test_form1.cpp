// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start state, toolkit behaviour, and the cleaning button.
#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>

#include "app_fixture.h"
#include "core/prep/cleaning.h"
#include "platform/Encoding.h"
#include "platform/PictureCell.h"

using lettrix::Text;

namespace {

// Expected start state of one button in GroupBox1. Only the top edge is stored, because
// startState() uses the same left edge, width and height (16, 169, 25) for the whole column.
struct ButtonRow {
    const char* name;
    int top;
    QString caption;
    // State before any cleaning; cleaningEnablesConvertersByMode() covers the state afterwards.
    bool enabled;
};

// Built once on first call and then shared by reference. The rows run from top to bottom with a
// step of 32 pixels, so row i has top 16 + 32 * i: the first is at 16 and the 25th at 784. A
// button inserted in the middle moves all tops below it.
const QList<ButtonRow>& ButtonColumn() {
    static const QList<ButtonRow> rows = {
        {"Button5", 16, QStringLiteral("Polybius-Code 5 X 5  zu Text"), true},
        {"Button15", 48, QStringLiteral("Polybius-Code 6 X 6  zu Text"), true},
        {"Button1", 80, QStringLiteral("Text zu Polybius-Code 5 X 5"), false},
        {"Button11", 112, QStringLiteral("Text zu Polybius-Code 6  X 6"), false},
        {"Button2", 144, QStringLiteral("Flaggenzeichen"), false},
        {"Button3", 176, QStringLiteral("Signalgast-Code"), false},
        {"Button8", 208, QStringLiteral("Braille-Schrift"), false},
        {"Button17", 240, QStringLiteral("MORSE-Code"), false},
        {"Button4", 272, QStringLiteral("Buchstabier-Alphabete"), false},
        {"Button7", 304, QStringLiteral("CCITT-2 - gespiegelt"), false},
        {"Button12", 336, QStringLiteral("CCITT-2 - Murray Code"), false},
        {"Button13", 368, QStringLiteral("CCITT-1  -Baudot-Code"), false},
        {"Button6", 400, QStringLiteral("ASCII-Code"), true},
        {"Button9", 432, QStringLiteral("Text zu Bin\u00E4r-Code"), true},
        {"Button10", 464, QStringLiteral("Bin\u00E4r-Code zu Text"), true},
        {"Button14", 496, QStringLiteral("ASCII-Dezimal-Code zu Text"), true},
        {"Button16", 528, QStringLiteral("ENIGMA - Raster 44"), true},
        {"BitBtn7", 560,
         QStringLiteral("Zweier-Bl\u00F6"
                        "cke generieren"),
         false},
        {"BitBtn8", 592,
         QStringLiteral("Dreier-Bl\u00F6"
                        "cke generieren"),
         false},
        {"BitBtn6", 624,
         QStringLiteral("Vierer-Bl\u00F6"
                        "cke generieren"),
         false},
        {"BitBtn5", 656,
         QStringLiteral("F\u00FCnfer-Bl\u00F6"
                        "cke generieren"),
         false},
        {"BitBtn4", 688, QStringLiteral("&Eingabetext bereinigen"), true},
        {"BitBtn2", 720, QStringLiteral("Eingabe l\u00F6schen"), true},
        {"BitBtn1", 752, QStringLiteral("&Wiederholen"), false},
        {"BitBtn3", 784,
         QStringLiteral("S&chlie\u00DF"
                        "en"),
         true},
    };
    return rows;
}

// Every converter button and whether the cleaning leaves it enabled, by mode.
QStringList EnabledButtons(TForm1& f) {
    QStringList names;
    // The search is recursive and covers more than converters: action buttons such as BitBtn2 are
    // included. Radio buttons and check boxes are also QAbstractButtons and would distort the
    // list, as would buttons that belong to the menu bar itself.
    for (auto* b : f.findChildren<QAbstractButton*>())
        if (b->isEnabled() && !qobject_cast<QRadioButton*>(b) && !qobject_cast<QCheckBox*>(b) &&
            b->parentWidget() != f.MenuBar)
            names << b->objectName();
    // findChildren() follows the object tree, not the names, so the list needs a fixed order
    // before it can be compared.
    names.sort();
    return names;
}

// Takes its argument by value and sorts that copy. Used on the expected side so that both lists
// have the same string order, in which "Button10" comes before "Button4".
QStringList Sorted(QStringList l) {
    l.sort();
    return l;
}

}  // namespace

// QtTest finds the private slots through the meta-object and runs them one by one. The test slots
// build their own AppFixture, so a window that one test has cleaned or closed never reaches the
// next. Tests act on the window through the fixture's helpers (selectMode, setInput, click) and
// then read back the controls, app.state and the messages collected in app.warnings and
// app.errors.
class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void controlTable();
    void everyControlHasAnAccessibleName();
    void paneReadsBackWhatWasWritten();
    void paneAfterUserEditJoinsLinesWithCrLf();
    // QtTest pairs this with the test below by the "_data" suffix and calls it first. Rename both
    // together, or QFETCH finds no data.
    void cleaningWorkedExamplesThroughTheButton_data();
    void cleaningWorkedExamplesThroughTheButton();
    void cleaningEnablesConvertersByMode();
    void cleaningAnEmptyPaneWarns();
    void countsAreWholeLengths();
    void enterOnTheModeSelectorCleans();
    void errorDisplayAppendsFullStop();
    void closeButtonClosesTheWindow();
};

void TestForm1::startState() {
    AppFixture app;
    TForm1& f = *app.form1;
    QCOMPARE(f.windowTitle(), QStringLiteral("Lettrix"));
    // The program's icon, not one of the window's own; the graphic window too.
    const QImage icon = platform::ProgramIcon().pixmap(32).toImage();
    // Without this check two null images would compare equal and the icon comparisons below would
    // prove nothing.
    QVERIFY(!icon.isNull());
    // QIcon has no equality operator, so the icons are compared as images rendered at 32 pixels.
    QCOMPARE(f.windowIcon().pixmap(32).toImage(), icon);
    QCOMPARE(app.form2->windowIcon().pixmap(32).toImage(), icon);
    for (const ButtonRow& row : ButtonColumn()) {
        auto* b = f.findChild<platform::Button*>(QString::fromLatin1(row.name));
        // Stops the test before the null pointer is used, and names the missing button. A button
        // of another class than platform::Button fails here as well.
        QVERIFY2(b != nullptr, row.name);
        QCOMPARE(b->parentWidget(), f.GroupBox1);
        QCOMPARE(b->geometry(), QRect(16, row.top, 169, 25));
        QCOMPARE(b->text(), row.caption);
        QCOMPARE(b->isEnabled(), row.enabled);
        // isVisible() is true only when all ancestors are shown too, so this relies on the fixture
        // having shown the window.
        QVERIFY(b->isVisible());
    }
    // Some styles supply no reload icon. A missing icon on BitBtn1 is accepted only in that case.
    QVERIFY(!f.BitBtn1->icon().isNull() || f.style()->standardIcon(QStyle::SP_BrowserReload).isNull());
    QVERIFY(f.BitBtn4->isDefault());
    QVERIFY(f.Button6->isDefault());
    QCOMPARE(f.Edit1->text(), Text("0"));
    QCOMPARE(f.Edit2->text(), Text("0"));
    QVERIFY(!f.Edit1->isEnabled() && !f.Edit2->isEnabled());
    QCOMPARE(f.CleaningMode(), 0);
    QCOMPARE(f.RadioGroup1->count(), 9);
    QCOMPARE(f.RadioGroup1->item(5)->text(), QStringLiteral("Nur in Gro\u00DF"
                                                            "buchstaben"));
    QVERIFY(!f.CheckBox1->isChecked());
    // Both selectors can be used only before a cleaning; the button tests below check that it
    // locks them.
    QVERIFY(f.RadioGroup1->isEnabled() && f.CheckBox1->isEnabled());
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{f.StaticText2, f.Label2, f.Label3, f.Label4, f.Label5, f.Memo2, f.Memo3})
        QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    QVERIFY(f.StaticText1->isVisible() && f.Memo1->isVisible());
    QCOMPARE(f.Memo1->geometry(), QRect(8, 40, 401, 505));
    QCOMPARE(f.Memo2->geometry(), QRect(432, 40, 289, 697));
    QCOMPARE(f.RadioGroup1->geometry(), QRect(8, 552, 401, 185));
    QCOMPARE(f.Label1->text(), QStringLiteral("Typ"));
    QCOMPARE(f.Label3->text(), QStringLiteral("ASCII-Code Hexadezimal"));
    QCOMPARE(f.StaticText7->text(), QStringLiteral("07.12.2016"));
    QCOMPARE(f.StatusBar1->panelText(0), QStringLiteral("Modus:"));
    QCOMPARE(f.StatusBar1->panelText(1), QString());
    // Row numbers beside the panes: captions run from 1 to 26 with 18 pixels between them, so the
    // first label sits at y = 43 and the last at 43 + 18 * 25 = 493.
    for (int i = 0; i < 26; ++i) {
        QCOMPARE(f.RowLabels[i]->text(), QString::number(i + 1));
        QCOMPARE(f.RowLabels[i]->parentWidget(), f.GroupBox2);
        QCOMPARE(f.RowLabels[i]->pos(), QPoint(10, 43 + 18 * i));
        QVERIFY(f.RowLabels[i]->isVisible());
    }
    // The sample text: lines joined by CR LF, the last one followed by CR LF too.
    const Text sample = f.Memo1->text();
    QVERIFY(sample.size() > 10);
    QVERIFY(sample.ends_with("\r\n"));
    // The count is still 0 although the pane already holds the sample text. Filling the pane does
    // not count as input; the cleaning sets CharCount and WorkText.
    QCOMPARE(app.state.CharCount, std::size_t(0));
    QCOMPARE(app.state.GraphicMode, std::uint8_t(0));
    QVERIFY(app.state.WorkText.empty());
    QVERIFY(app.form2->isHidden());
}

// Every other control of the main window: parent, place (size too, where the
// control does not size itself to its caption), caption, font, colour, state.
void TestForm1::controlTable() {
    // One expected control. Parent, caption, bold, italic and visibility are compared for each
    // row, while an empty family, zero pixels or an invalid colour skips that one check. A default
    // left in the table therefore means "not checked", not "checked to be the default".
    struct Row {
        const char* name;
        // Object name of the direct parent. "Form1" also switches on the menu bar correction in
        // the loop below.
        const char* parent;
        QRect geometry;  // an empty size: the control sizes itself
        QString caption;
        QString family;
        int pixels;  // 0: default size
        bool bold;
        bool italic;
        QColor colour;  // invalid: default
        bool visible;
    };
    const QColor maroon(0x80, 0, 0), green(0, 0x80, 0), red(0xFF, 0, 0);
    const QString times = QStringLiteral("Times New Roman"), courier = QStringLiteral("Courier New"),
                  arial = QStringLiteral("Arial");
    const Row rows[] = {
        {"StaticText3", "Panel1", {40, 8, 135, 32}, QStringLiteral("Zifrano"), times, 24, true, true, maroon, true},
        {"Label1", "Panel1", {208, 8, 0, 0}, QStringLiteral("Typ"), times, 24, true, true, green, true},
        {"StaticText5",
         "Panel1",
         {864, 16, 127, 17},
         QStringLiteral("eingegebene Zeichenzahl"),
         {},
         0,
         false,
         false,
         {},
         true},
        {"Edit1", "Panel1", {1000, 8, 65, 24}, QStringLiteral("0"), courier, 12, true, false, {}, true},
        {"StaticText4",
         "Panel1",
         {784, 48, 203, 17},
         QStringLiteral("bereinigte oder ausgegebene Zeichenzahl"),
         {},
         0,
         false,
         false,
         {},
         true},
        {"Edit2", "Panel1", {1000, 40, 65, 24}, QStringLiteral("0"), courier, 12, true, false, {}, true},
        {"GroupBox2",
         "Panel1",
         {8, 64, 1057, 785},
         QStringLiteral("Eingabe-Ausgabe-Konsole"),
         {},
         0,
         false,
         false,
         {},
         true},
        {"StaticText1",
         "GroupBox2",
         {176, 16, 77, 17},
         QStringLiteral("Eingabeseite"),
         {},
         0,
         true,
         false,
         green,
         true},
        {"StaticText2", "GroupBox2", {704, 16, 80, 17}, QStringLiteral("Ausgabeseite"), {}, 0, true, false, red, false},
        {"Label4", "GroupBox2", {552, 16, 0, 0}, QStringLiteral("Label4"), arial, 11, true, false, red, false},
        {"Label5", "GroupBox2", {888, 16, 0, 0}, QStringLiteral("Label5"), arial, 11, true, false, red, false},
        {"Memo1", "GroupBox2", {8, 40, 401, 505}, QString(), courier, 16, true, false, {}, true},
        {"Memo2", "GroupBox2", {432, 40, 289, 697}, QString(), courier, 16, true, false, {}, false},
        {"Memo3", "GroupBox2", {752, 40, 289, 697}, QString(), courier, 16, true, false, {}, false},
        {"Label2", "GroupBox2", {536, 752, 0, 0}, QStringLiteral("ASCII-Code Dezimal"), {}, 0, false, false, {}, false},
        {"Label3",
         "GroupBox2",
         {816, 752, 0, 0},
         QStringLiteral("ASCII-Code Hexadezimal"),
         {},
         0,
         false,
         false,
         {},
         false},
        {"RadioGroup1",
         "GroupBox2",
         {8, 552, 401, 185},
         QStringLiteral("Entscheidungskriterien"),
         {},
         0,
         false,
         false,
         {},
         true},
        {"CheckBox1",
         "GroupBox2",
         {16, 752, 313, 17},
         QStringLiteral("\"\u00DF\" zu \"SS\" - gilt nicht f\u00FCr ENIGMA sowie RASTER 44"),
         {},
         0,
         false,
         false,
         red,
         true},
        {"GroupBox1",
         "Panel1",
         {1072, 8, 201, 841},
         QStringLiteral("Programmsteuerung"),
         {},
         0,
         false,
         false,
         {},
         true},
        {"StaticText6",
         "GroupBox1",
         {16, 816, 96, 17},
         QStringLiteral("Arbeitsstand ist der:"),
         {},
         0,
         false,
         false,
         {},
         true},
        {"StaticText7", "GroupBox1", {128, 816, 58, 17}, QStringLiteral("07.12.2016"), {}, 0, false, false, red, true},
        {"StatusBar1", "Form1", {0, 864, 1297, 19}, QString(), {}, 0, false, false, {}, true},
        {"Panel1", "Form1", {0, 0, 1281, 857}, QString(), {}, 0, false, false, {}, true},
    };
    AppFixture app;
    TForm1& f = *app.form1;
    for (const Row& row : rows) {
        auto* w = f.findChild<QWidget*>(QString::fromLatin1(row.name));
        QVERIFY2(w != nullptr, row.name);
        QCOMPARE(w->parentWidget()->objectName(), QString::fromLatin1(row.parent));
        // Places in the window are relative to the laid-out area below the menu bar.
        const QPoint area =
            QString::fromLatin1(row.parent) == QStringLiteral("Form1") ? QPoint(0, f.MenuHeight()) : QPoint();
        // QSize::isEmpty() holds when either side is zero or less. Label1 with {208, 8, 0, 0} is
        // thus checked for its position only, since its size depends on how the font renders the
        // caption.
        if (row.geometry.size().isEmpty())
            QCOMPARE(w->pos() - area, row.geometry.topLeft());
        else
            QCOMPARE(w->geometry().translated(-area), row.geometry);
        // Stays empty for controls that match none of the casts, such as the memos, and the table
        // has QString() for them. Going through QLineEdit makes text() return a QString, whereas
        // Edit1->text() is compared with Text elsewhere.
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(w))
            caption = label->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            caption = box->title();
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            caption = check->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            caption = edit->text();
        QCOMPARE(caption, row.caption);
        // family() returns the name that was requested, not the font the system substituted, so
        // this also passes where Times New Roman or Courier New is not installed.
        if (!row.family.isEmpty()) QCOMPARE(w->font().family(), row.family);
        if (row.pixels != 0) QCOMPARE(w->font().pixelSize(), row.pixels);
        QCOMPARE(w->font().bold(), row.bold);
        QCOMPARE(w->font().italic(), row.italic);
        if (row.colour.isValid()) QCOMPARE(w->palette().color(QPalette::WindowText), row.colour);
        QVERIFY2(w->isVisible() == row.visible, row.name);
    }
    // The position in this list is the mode number that selectMode() and CleaningMode() use, so
    // changing the order changes the meaning of the modes in the cleaning tests.
    const QStringList items = {
        QStringLiteral("Standardbereinigung - immer noch die wichtigste Funktion"),
        QStringLiteral("Ziffern bleiben erhalten - entspricht POLYBIUS 6 X 6 Matrix"),
        QStringLiteral("Ziffern und Punkt bleiben erhalten"),
        QStringLiteral("Space zu Slash - Punkt bleibt  (Dr.-R.-Sorge-Chiffre)"),
        QStringLiteral("Leerzeichen und Punkt zu \"X\""),
        QStringLiteral("Nur in Gro\u00DF"
                       "buchstaben"),
        QStringLiteral("Leerzeichen bleiben erhalten"),
        QStringLiteral("Leerzeichen, Punkt und Komma bleiben erhalten"),
        QStringLiteral("POLYBIUS 5 X 5 Matrix"),
    };
    for (int i = 0; i < items.size(); ++i) QCOMPARE(f.RadioGroup1->item(i)->text(), items[i]);
    QCOMPARE(f.pos(), QPoint(267, 95));
    QVERIFY(f.MenuHeight() > 0);
    QCOMPARE(f.MenuBar->geometry(), QRect(0, 0, 1297, f.MenuHeight()));
    // The height is the status bar's top plus its height, 864 + 19 = 883, and the menu bar comes
    // on top of that.
    QCOMPARE(f.size(), QSize(1297, 883 + f.MenuHeight()));
    QCOMPARE(f.StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1_Panel0"))->width(), 50);
    QCOMPARE(f.StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1_Panel1"))->width(), 300);
    for (int i = 0; i < 26; ++i) {
        const QFont font = f.RowLabels[i]->font();
        QCOMPARE(font.family(), courier);
        QCOMPARE(font.pointSize(), 8);
        QVERIFY(font.bold());
        // The tag counts from 0 while the caption counts from 1, so the label reading "1" has tag
        // 0.
        QCOMPARE(f.RowLabels[i]->property("tag").toInt(), i);
    }
    // A button draws its caption with the ButtonText role, so the WindowText check in the loop
    // above would not cover this colour.
    QCOMPARE(f.Button6->palette().color(QPalette::ButtonText), red);
}

void TestForm1::everyControlHasAnAccessibleName() {
    AppFixture app;
    TForm1& f = *app.form1;
    QList<QWidget*> controls = f.findChildren<QWidget*>();
    controls += app.form2->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        // findChildren() also returns helper widgets that Qt creates inside its controls, such as
        // a text pane's viewport. Only these classes are required to carry a name.
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QGroupBox*>(w) || qobject_cast<platform::PictureCell*>(w);
        // The status bar's panel labels are exempt; they are recognised by the prefix of their
        // object names.
        if (control && !w->objectName().startsWith(QStringLiteral("StatusBar1_Panel")))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        // A push button must be announced by its caption without the accelerator mark:
        // "&Wiederholen" becomes "Wiederholen". A caption changed without its accessible name
        // fails here.
        if (auto* b = qobject_cast<QPushButton*>(w))
            QCOMPARE(b->accessibleName(), platform::StripAccelerator(b->text()));
    }
    // Panes and number fields have no caption of their own. The two number fields carry the
    // wording of the labels beside them, StaticText5 and StaticText4.
    QCOMPARE(f.Memo1->accessibleName(), QStringLiteral("Eingabe"));
    QCOMPARE(f.Memo2->accessibleName(), QStringLiteral("Ausgabe 1"));
    QCOMPARE(f.Memo3->accessibleName(), QStringLiteral("Ausgabe 2"));
    QCOMPARE(f.Edit1->accessibleName(), QStringLiteral("eingegebene Zeichenzahl"));
    QCOMPARE(f.Edit2->accessibleName(), QStringLiteral("bereinigte oder ausgegebene Zeichenzahl"));
    QCOMPARE(f.BitBtn4->accessibleName(), QStringLiteral("Eingabetext bereinigen"));
    QCOMPARE(f.BitBtn3->accessibleName(), QStringLiteral("Schlie\u00DF"
                                                         "en"));
    QCOMPARE(f.RadioGroup1->item(0)->accessibleName(),
             QStringLiteral("Standardbereinigung - immer noch die wichtigste Funktion"));
    // The accessibility layer reports the same names to a screen reader.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f.BitBtn4);
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Eingabetext bereinigen"));
    QCOMPARE(f.BitBtn4->objectName(), QStringLiteral("BitBtn4"));
    QCOMPARE(app.form2->CodeImages[0]->accessibleName(), QStringLiteral("leer"));
    QCOMPARE(app.form2->BitBtn2->accessibleName(), QStringLiteral("Code eintragen"));
}

// Until the user edits the pane, Memo::text() returns the bytes given to setText(), line ends
// included, although the widget's own document keeps only one kind of line break. The next test
// covers what happens after an edit.
void TestForm1::paneReadsBackWhatWasWritten() {
    AppFixture app;
    platform::Memo& m = *app.form1->Memo1;
    Text all;
    // Codes 1 to 255 in one text. The counter is an int because a char could not reach 256 and the
    // loop would not end.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    m.setText(all);
    QCOMPARE(m.text(), all);  // lone CR and LF included
    // The explicit length is needed: without it the constructor would stop at the zero byte and
    // the test would only see "a".
    m.setText(Text("a\0b", 3));
    QCOMPARE(m.text(), Text("ab"));  // a pane cannot hold code 0
    m.setText("x\ry\nz");
    // The widget shows both the lone CR and the lone LF as a line break, while text() below still
    // tells them apart.
    QCOMPARE(m.toPlainText(), QStringLiteral("x\ny\nz"));
    QCOMPARE(m.text(), Text("x\ry\nz"));
    m.clear();
    QCOMPARE(m.text(), Text());
    // Every byte round-trips through the Qt string conversion as well.
    QCOMPARE(platform::FromQString(platform::ToQString(all)), all);
    // The euro sign has the Windows-1252 byte 0x80. The Chinese character has none and becomes a
    // question mark.
    QCOMPARE(platform::FromQString(QStringLiteral("a\u4E2D\u20AC")), Text("a?\x80"));
}

void TestForm1::paneAfterUserEditJoinsLinesWithCrLf() {
    AppFixture app;
    platform::Memo& m = *app.form1->Memo1;
    m.setText("eins\rzwei");
    m.setFocus();
    // Typing goes in at the cursor, so it has to be at the end for the expected text to come out.
    m.moveCursor(QTextCursor::End);
    // Sends a key press that carries the character as its text and no real key code, which gets
    // characters outside ASCII into the pane independently of the keyboard layout.
    auto type = [&m](const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&m, &press);
    };
    QTest::keyClicks(&m, QStringLiteral("!"));
    type(QStringLiteral("\u00E4"));
    QTest::keyClick(&m, Qt::Key_Return);
    type(QStringLiteral("\u0416"));  // no Windows-1252 byte
    QCOMPARE(m.text(), Text("eins\r\nzwei!\xE4\r\n?"));
}

// Column names and types must match the QFETCH lines in the test. The number at the end of a row
// name is the mode; "sharpS" tells whether CheckBox1 is ticked.
void TestForm1::cleaningWorkedExamplesThroughTheButton_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("sharpS");
    QTest::addColumn<QByteArray>("cleaned");
    QTest::newRow("Ja! Nein 0") << QByteArray("Ja! Nein") << 0 << false << QByteArray("JANEIN");
    QTest::newRow("Ja! Nein 3") << QByteArray("Ja! Nein") << 3 << false << QByteArray("JANEIN");
    // Mode 8 writes J as I, because a 5 x 5 matrix has only 25 cells for 26 letters.
    QTest::newRow("Ja! Nein 8") << QByteArray("Ja! Nein") << 8 << false << QByteArray("IANEIN");
    // Digits are spelled out and the word is followed by a space, but none is put before it: "a1b"
    // gives "AEINS B". The typed space before the 2 is kept.
    QTest::newRow("a1b 2c 6") << QByteArray("a1b 2c") << 6 << false << QByteArray("AEINS B ZWEI C");
    // Mode 5 drops only the comma from this input; the other marks stay.
    QTest::newRow("marks 5") << QByteArray("A-B,C.D(E)F;G") << 5 << false << QByteArray("A-BC.D(E)F;G");
    // Mode 7 turns the hyphen into a comma, keeps comma and full stop, and drops the brackets and
    // the semicolon.
    QTest::newRow("marks 7") << QByteArray("A-B,C.D(E)F;G") << 7 << false << QByteArray("A,B,C.DEFG");
    // The literal is split because "e" is a hex digit and would otherwise be read as part of the
    // \\xDF escape.
    QTest::newRow("Strasse SZ") << QByteArray("Stra\xDF"
                                              "e")
                                << 2 << false << QByteArray("STRASZE");
    QTest::newRow("Strasse SS") << QByteArray("Stra\xDF"
                                              "e")
                                << 2 << true << QByteArray("STRASSE");
    // A CR LF pair becomes one space, while a space inside a line becomes a slash.
    QTest::newRow("lines 3") << QByteArray("Hallo Welt\r\nZweite Zeile") << 3 << false
                             << QByteArray("HALLO/WELT ZWEITE/ZEILE");
    // Here the slash takes the place of the space after each digit word, so the result ends with
    // one.
    QTest::newRow("12345 3") << QByteArray("12345") << 3 << false << QByteArray("EINS/ZWEI/DREI/VIER/FUENF/");
    // The input is not empty, only its cleaned form is. This must not raise the empty pane
    // warning.
    QTest::newRow("vanishes") << QByteArray("!?") << 0 << false << QByteArray("");
}

void TestForm1::cleaningWorkedExamplesThroughTheButton() {
    QFETCH(QByteArray, input);
    QFETCH(int, mode);
    QFETCH(bool, sharpS);
    QFETCH(QByteArray, cleaned);
    AppFixture app;
    TForm1& f = *app.form1;
    // Mode and check box have to be set before the click, since the cleaning disables both.
    app.selectMode(mode);
    if (sharpS) AppFixture::click(f.CheckBox1);
    QCOMPARE(f.CheckBox1->isChecked(), sharpS);
    QCOMPARE(f.CleaningMode(), mode);
    app.setInput(input.toStdString());
    AppFixture::click(f.BitBtn4);
    const Text expected = cleaned.toStdString();
    QCOMPARE(f.Memo1->text(), expected);
    QCOMPARE(app.state.WorkText, expected);
    // The state holds the length after cleaning, whereas Edit1 below shows the length before. For
    // "a1b 2c" Edit1 reads 6, and Edit2 and CharCount are 14.
    QCOMPARE(app.state.CharCount, expected.size());
    QCOMPARE(f.Edit1->text(), lettrix::DecimalText(input.size()));
    QCOMPARE(f.Edit2->text(), lettrix::DecimalText(expected.size()));
    QVERIFY(app.warnings.messages.isEmpty());
    QCOMPARE(app.state.GraphicMode, std::uint8_t(1));
    QCOMPARE(f.Label1->text(), QStringLiteral("Typ: bereinigter Eingabetext"));
    QCOMPARE(f.StatusBar1->panelText(1), QStringLiteral("Eingabetext bereinigen"));
    QVERIFY(!f.RadioGroup1->isEnabled() && !f.CheckBox1->isEnabled());
    QVERIFY(!f.BitBtn4->isEnabled() && f.BitBtn1->isEnabled() && !f.Button16->isEnabled());
    QVERIFY(f.Memo2->isHidden() && f.Memo3->isHidden());
    // A second press does nothing: the button is disabled until reset or clear.
    AppFixture::click(f.BitBtn4);
    QCOMPARE(f.Memo1->text(), expected);
}

// After a cleaning 16 buttons are enabled in modes 5, 6 and 7, where the block buttons stay off.
// Modes 1 to 4 and 8 give 20, and mode 0 adds the three picture buttons for 23. BitBtn4 and
// Button16 are in none of the lists because the cleaning disables them.
void TestForm1::cleaningEnablesConvertersByMode() {
    const QStringList always = {"BitBtn1",  "BitBtn2",  "BitBtn3",  "Button1",  "Button10", "Button11",
                                "Button12", "Button13", "Button14", "Button15", "Button17", "Button4",
                                "Button5",  "Button6",  "Button7",  "Button9"};
    const QStringList blocks = {"BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8"};
    const QStringList pictures = {"Button2", "Button3", "Button8"};
    for (int mode = 0; mode < lettrix::kCleaningModeCount; ++mode) {
        // A new window for each mode, because the selector is locked after the first cleaning.
        AppFixture app;
        app.selectMode(mode);
        app.setInput("Text");
        AppFixture::click(app.form1->BitBtn4);
        QStringList expected = always;
        if (mode != 5 && mode != 6 && mode != 7) expected += blocks;
        if (mode == 0) expected += pictures;
        QCOMPARE(EnabledButtons(*app.form1), Sorted(expected));
    }
}

void TestForm1::cleaningAnEmptyPaneWarns() {
    AppFixture app;
    TForm1& f = *app.form1;
    // Needed because the window starts with a sample text in the pane.
    app.setInput("");
    AppFixture::click(f.BitBtn4);
    QCOMPARE(app.warnings.messages, QStringList{QStringLiteral("Die Eingabeseite darf nicht leer sein!")});
    QCOMPARE(f.Edit1->text(), Text("0"));
    QCOMPARE(f.Edit2->text(), Text("0"));
    // What was done before the warning stays done; only the cleaning is back.
    QVERIFY(f.BitBtn4->isEnabled());
    QVERIFY(!f.RadioGroup1->isEnabled() && !f.CheckBox1->isEnabled() && !f.Button16->isEnabled());
    QVERIFY(f.BitBtn1->isEnabled() && f.Button4->isEnabled());
    // These converters are not released, since there is no cleaned text for them to work on.
    QVERIFY(!f.Button1->isEnabled() && !f.BitBtn5->isEnabled() && !f.Button17->isEnabled());
    QVERIFY(app.state.WorkText.empty());
    QCOMPARE(app.state.GraphicMode, std::uint8_t(1));
    // The user types text and retries.
    app.setInput("abc");
    AppFixture::click(f.BitBtn4);
    QCOMPARE(f.Memo1->text(), Text("ABC"));
    // Still one message in all: the retry added none.
    QCOMPARE(app.warnings.messages.size(), 1);
}

// Both lengths lie beyond the 16-bit range. A count cut to 16 bits would show 70000 as 4464, and
// 65536 as 0, which would look like an empty pane and raise the warning checked for below.
void TestForm1::countsAreWholeLengths() {
    {
        AppFixture app;
        app.setInput(Text(70000, 'a'));
        AppFixture::click(app.form1->BitBtn4);
        QCOMPARE(app.form1->Edit1->text(), Text("70000"));
        QCOMPARE(app.form1->Edit2->text(), Text("70000"));
        QCOMPARE(app.state.CharCount, std::size_t(70000));
        QCOMPARE(app.state.WorkText.size(), std::size_t(70000));
    }
    {
        AppFixture app;
        app.setInput(Text(65536, 'b'));
        AppFixture::click(app.form1->BitBtn4);
        QVERIFY(app.warnings.messages.isEmpty());
        QCOMPARE(app.form1->Edit1->text(), Text("65536"));
        QCOMPARE(app.state.CharCount, std::size_t(65536));
        QCOMPARE(app.form1->Memo1->text(), Text(65536, 'B'));
    }
}

// Return on a radio button has to start the cleaning without BitBtn4 being pressed. "IO" instead
// of "JO" shows that the selected mode 8 was used.
void TestForm1::enterOnTheModeSelectorCleans() {
    AppFixture app;
    TForm1& f = *app.form1;
    app.setInput("jo");
    app.selectMode(8);
    f.RadioGroup1->item(8)->setFocus();
    QTest::keyClick(f.RadioGroup1->item(8), Qt::Key_Return);
    QCOMPARE(f.Memo1->text(), Text("IO"));
}

// A full stop is added only when the text does not already end in a full stop or an exclamation
// mark. The dot inside "flag0.bmp" does not count, as only the end matters.
void TestForm1::errorDisplayAppendsFullStop() {
    QCOMPARE(platform::ErrorDisplayText(QStringLiteral("Bitmap ist ung\u00FCltig")),
             QStringLiteral("Bitmap ist ung\u00FCltig."));
    QCOMPARE(platform::ErrorDisplayText(QStringLiteral("Ende.")), QStringLiteral("Ende."));
    QCOMPARE(platform::ErrorDisplayText(QStringLiteral("Halt!")), QStringLiteral("Halt!"));
    QCOMPARE(platform::ErrorDisplayText(QStringLiteral("Datei flag0.bmp")), QStringLiteral("Datei flag0.bmp."));
    AppFixture app;
    bool after = false;
    // RunGuarded() catches the platform::Error, so it does not reach the test, and the message
    // arrives in app.errors with its full stop added. The rest of the guarded function is skipped,
    // which "after" shows by staying false.
    platform::RunGuarded([&] {
        throw platform::Error(QStringLiteral("Datei x.bmp kann nicht ge\u00F6"
                                             "ffnet werden"));
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(app.errors.messages, QStringList{QStringLiteral("Datei x.bmp kann nicht ge\u00F6"
                                                             "ffnet werden.")});
}

void TestForm1::closeButtonClosesTheWindow() {
    AppFixture app;
    // Makes sure the window was open, so that the last check really shows the effect of the click.
    QVERIFY(app.form1->isVisible());
    AppFixture::click(app.form1->BitBtn3);
    QVERIFY(!app.form1->isVisible());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
