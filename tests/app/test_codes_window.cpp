// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the code converters (Polybius squares, spelling alphabets,
// teleprinter codes, ASCII listing, binary and decimal codes), through real
// clicks.
#include <QtTest>
#include <functional>
#include <random>
#include <vector>

#include "app_fixture.h"
#include "core/codes/polybius.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"
#include "platform/Encoding.h"

using lettrix::Text;

namespace {

// The bytes are copied unchanged with no character set in between, so an umlaut held as the single
// byte C4 is compared as C4 and not as a converted character.
QByteArray B(const Text& text) { return QByteArray::fromStdString(text); }
// The reverse of B: the length goes with the bytes, and codes above 7F such as C4 or DF arrive in
// the working text as they stand in the data rows.
Text T(const QByteArray& bytes) { return bytes.toStdString(); }

// A button of the converter group, or nullptr.
platform::Button* ButtonNamed(TForm1& f, const QString& name) {
    // The search covers the children of GroupBox1 at any depth. The result may be nullptr, and
    // EnabledStates relies on that to report a missing button instead of ending the test.
    return f.GroupBox1->findChild<platform::Button*>(name);
}

// Puts the working state where an earlier action would have left it.
void SetState(AppFixture& app, const Text& workText, int charCount) {
    // Only the state is written, so the input pane keeps what it had. That lets a row make the
    // working text, the count and the pane disagree on purpose and show which of them a converter
    // reads.
    app.state.WorkText = workText;
    // The count need not be the length of workText: rows pass a smaller one, a larger one or 0. A
    // negative count would become a huge std::size_t, so callers pass 0 or more.
    app.state.CharCount = static_cast<std::size_t>(charCount);
}

// A failing QVERIFY returns from this helper only. The running test is marked as failed, but the
// lines after the call in the test still run.
void ExpectSelectorLockedAndResetOn(TForm1& f) {
    QVERIFY(!f.RadioGroup1->isEnabled());
    QVERIFY(!f.CheckBox1->isEnabled());
    QVERIFY(f.BitBtn1->isEnabled());
}

// Gives one digit for each button, so that several states join into a single string such as "011"
// and a failure shows them side by side.
QString Bool(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// "1" or "0" for each named button, enabled or not.
QString EnabledStates(TForm1& f, const QStringList& names) {
    // The digits follow the order of `names`, so an expected string is only right for the list it
    // was written for.
    QString states;
    for (const QString& name : names) {
        // A missing button shows in the comparison by its name.
        const platform::Button* b = ButtonNamed(f, name);
        // With Button7 missing between two enabled buttons the result is "1[Button7?]1", which
        // equals no expected string and names the control that is gone.
        states += b == nullptr ? QStringLiteral("[%1?]").arg(name) : Bool(b->isEnabled());
    }
    return states;
}

// No warning when nothing was left out, else one naming `skipped` characters.
void ExpectSkippedNamed(const QStringList& warnings, int skipped) {
    // With 0 skipped the list must be empty, so a warning about anything else fails the row too.
    if (skipped == 0) {
        QCOMPARE(warnings, QStringList());
        return;
    }
    // The size is compared first because a failure returns from here, which keeps front() from
    // being called on an empty list. The text is checked up to "ha" so that it fits both "1
    // Zeichen hat" and "12 Zeichen haben", and the blank after the number keeps 1 from matching
    // 12.
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.front().startsWith(QStringLiteral("%1 Zeichen ha").arg(skipped)), qPrintable(warnings.front()));
}

}  // namespace

// Qt Test runs a slot with a matching _data slot once for each row, and the other slots once. Each
// test builds its own AppFixture, so neither the working state nor a disabled button carries over
// from one row or test to the next.
class TestCodesWindow : public QObject {
    Q_OBJECT
private slots:
    void polybiusEncoders_data();
    void polybiusEncoders();
    void polybiusEncodersTakeTurnsAndSixBySixAddsUpUntilReset();
    void polybiusDecoders_data();
    void polybiusDecoders();
    void polybiusDecodersReadBackTheEncodersAndLongPanes();
    void spelling_data();
    void spelling();
    void teleprinter_data();
    void teleprinter();
    void teleprinterButtonsEnableEachOtherAndTakeThePane();
    void asciiListing_data();
    void asciiListing();
    void textToBinary_data();
    void textToBinary();
    void characterDecoders_data();
    void characterDecoders();
    void decodersReadBackTheListings();
    void scansMatchTheLiteralLoopsOnRandomStates();
    void editAfterPreparationIsConverted_data();
    void editAfterPreparationIsConverted();
    void convertersNameWhatTheySkip_data();
    void convertersNameWhatTheySkip();
};

// ---- Polybius encoders

void TestCodesWindow::polybiusEncoders_data() {
    // The values of a row are streamed in the order of these columns and with exactly their types,
    // hence the QByteArray(...) around the byte strings. A new column needs a value in each row
    // and a QFETCH in the test.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("workText");
    QTest::addColumn<int>("charCount");
    QTest::addColumn<QByteArray>("memo2");
    QTest::addColumn<QByteArray>("edit2");
    QTest::addColumn<int>("skipped");  // characters named in the warning
    const QString five = QStringLiteral("Button1");
    const QString six = QStringLiteral("Button11");
    // Twelve bytes, of which nine are named as skipped: a, b, the three umlaut and sharp s bytes
    // and the four punctuation marks. The space, CR and LF have no cell either but are not named.
    // Edit2 still counts all twelve and shows 13.
    const QByteArray noCell("ab\xE4\xC4\xDF .,;!\r\n");
    // Edit2 shows the position after the last one scanned, so a count of 3 gives 4.
    QTest::newRow("5x5 ABC") << five << QByteArray("ABC") << 3 << QByteArray("11 12 13 ") << QByteArray("4") << 0;
    QTest::newRow("5x5 I and J share") << five << QByteArray("IJ") << 2 << QByteArray("24 24 ") << QByteArray("3") << 0;
    QTest::newRow("6x6 I and J apart") << six << QByteArray("IJ") << 2 << QByteArray("23 24 ") << QByteArray("3") << 0;
    QTest::newRow("5x5 digit has no cell")
        << five << QByteArray("A1B") << 3 << QByteArray("11 12 ") << QByteArray("4") << 1;
    QTest::newRow("6x6 digit has a cell")
        << six << QByteArray("A1B") << 3 << QByteArray("11 54 12 ") << QByteArray("4") << 0;
    // The digits follow the letters: 0 takes the 27th cell, which is row 5, column 3, and 9 the
    // last one, 66. Ten characters give 11 in Edit2.
    QTest::newRow("6x6 digits") << six << QByteArray("0123456789") << 10 << QByteArray("53 54 55 56 61 62 63 64 65 66 ")
                                << QByteArray("11") << 0;
    QTest::newRow("5x5 no cells") << five << noCell << 12 << QByteArray("") << QByteArray("13") << 9;
    QTest::newRow("6x6 no cells") << six << noCell << 12 << QByteArray("") << QByteArray("13") << 9;
    // A count of 0 reads nothing although the working text is filled, and Edit2 shows 1, the
    // position before which the scan stopped.
    QTest::newRow("5x5 count 0") << five << QByteArray("ABC") << 0 << QByteArray("") << QByteArray("1") << 0;
    QTest::newRow("6x6 count 0") << six << QByteArray("ABC") << 0 << QByteArray("") << QByteArray("1") << 0;
    QTest::newRow("count below the length")
        << five << QByteArray("ABC") << 2 << QByteArray("11 12 ") << QByteArray("3") << 0;
    // Positions 3 to 7 lie past the end of "AB". They add no pair and are not named as skipped,
    // yet they count in Edit2, which shows 7 + 1 = 8.
    QTest::newRow("count past the end") << six << QByteArray("AB") << 7 << QByteArray("11 12 ") << QByteArray("8") << 0;
    // The result 65536 no longer fits in 16 bits, so the row fails if the position is kept in a
    // type that wraps to 0.
    QTest::newRow("largest count") << five << QByteArray("Z") << 65535 << QByteArray("55 ") << QByteArray("65536") << 0;
}

// Puts the working state in place by hand, clicks one encoder and checks both what changed and
// what had to stay. The encoder reads WorkText and CharCount here, not the pane, so the pane is
// remembered before the click and compared after it.
void TestCodesWindow::polybiusEncoders() {
    QFETCH(QString, button);
    QFETCH(QByteArray, workText);
    QFETCH(int, charCount);
    QFETCH(QByteArray, memo2);
    QFETCH(QByteArray, edit2);
    QFETCH(int, skipped);
    AppFixture app;
    TForm1& f = *app.form1;
    const bool six = button == QStringLiteral("Button11");
    SetState(app, T(workText), charCount);
    FIND_CHILD(platform::Button, b, f.GroupBox1, button);
    // A real mouse click on a disabled button does nothing, and no cleaning has run in this test
    // to enable the encoder, so it is enabled by hand.
    b->setEnabled(true);
    // Memo3 gets a text and is shown, so that the checks can tell hiding it, which the encoder
    // does, from emptying it, which it must not do.
    f.Memo3->setText("alt");
    f.Memo3->show();
    const Text pane = f.Memo1->text();
    AppFixture::click(b);

    QCOMPARE(B(f.Memo2->text()), memo2);
    QVERIFY(f.Memo2->isVisible());
    QCOMPARE(B(f.Edit2->text()), edit2);
    QVERIFY(f.Memo3->isHidden());
    QCOMPARE(f.Memo3->text(), Text("alt"));
    QCOMPARE(f.Label1->text(), QStringLiteral("Polybius-Code"));
    ExpectSelectorLockedAndResetOn(f);
    // Each encoder hands over to the other one.
    QCOMPARE(f.Button1->isEnabled(), six);
    QCOMPARE(f.Button11->isEnabled(), !six);
    // Only the 6 x 6 encoder keeps its output in the state, because its next run appends to it.
    // After the 5 x 5 encoder the field must still be empty.
    QCOMPARE(B(app.state.Polybius6Text), six ? memo2 : QByteArray());
    QCOMPARE(B(app.state.WorkText), workText);
    // The count stays as it was set, although Edit2 now shows one more than it.
    QCOMPARE(app.state.CharCount, static_cast<std::size_t>(charCount));
    QCOMPARE(f.Memo1->text(), pane);
    QCOMPARE(f.Edit1->text(), Text("0"));
    ExpectSkippedNamed(app.warnings.messages, skipped);
}

// Follows one session through cleaning, both encoders and the reset. A and B are 11 and 12 in both
// squares, so a longer output can come only from the 6 x 6 text adding up and not from a different
// square.
void TestCodesWindow::polybiusEncodersTakeTurnsAndSixBySixAddsUpUntilReset() {
    AppFixture app;
    TForm1& f = *app.form1;
    app.setInput("ab");
    // The cleaning writes the working text in capitals and its count, and it enables the encoders
    // clicked below.
    AppFixture::click(f.BitBtn4);
    QCOMPARE(app.state.WorkText, Text("AB"));

    AppFixture::click(f.Button11);
    QCOMPARE(f.Memo2->text(), Text("11 12 "));
    QCOMPARE(f.Edit2->text(), Text("3"));
    AppFixture::click(f.Button11);  // disabled now: nothing is added
    QCOMPARE(f.Memo2->text(), Text("11 12 "));

    // The 5 x 5 encoder replaces the output: the pane holds one "11 12 " again and not two. Its
    // click also enables Button11 for the next step.
    AppFixture::click(f.Button1);
    QCOMPARE(f.Memo2->text(), Text("11 12 "));
    QCOMPARE(f.Edit2->text(), Text("3"));
    QVERIFY(!f.Button1->isEnabled() && f.Button11->isEnabled());

    // The second 6 x 6 run appends its "11 12 " to the one kept in the state, across the 5 x 5 run
    // in between. Edit2 stays at 3 because it goes by the count of this run and not by the length
    // of the output.
    AppFixture::click(f.Button11);
    QCOMPARE(f.Memo2->text(), Text("11 12 11 12 "));
    QCOMPARE(app.state.Polybius6Text, Text("11 12 11 12 "));
    QCOMPARE(f.Edit2->text(), Text("3"));

    // The reset must empty Polybius6Text. Without that the "c" below would come out as "11 12 11
    // 12 13 " instead of "13 ".
    AppFixture::click(f.BitBtn1);  // reset
    QVERIFY(app.state.Polybius6Text.empty());
    app.setInput("c");
    AppFixture::click(f.BitBtn4);
    AppFixture::click(f.Button11);
    QCOMPARE(f.Memo2->text(), Text("13 "));
    QCOMPARE(f.Edit2->text(), Text("2"));
    QVERIFY(app.warnings.messages.isEmpty());
}

// ---- Polybius decoders

void TestCodesWindow::polybiusDecoders_data() {
    // An empty memo2 column means two things at once in the test: the output pane is empty and
    // hidden, and the warning appears.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("pane");
    QTest::addColumn<QByteArray>("memo2");  // empty: the warning
    const QString five = QStringLiteral("Button5");
    const QString six = QStringLiteral("Button15");
    // The pane ends right after "13", so the end of the text closes a pair just as a blank does.
    QTest::newRow("5x5 11 12 13") << five << QByteArray("11 12 13") << QByteArray("A B C ");
    QTest::newRow("6x6 53 66") << six << QByteArray("53 66") << QByteArray("0 9 ");
    QTest::newRow("5x5 123") << five << QByteArray("123 ") << QByteArray("H ");
    QTest::newRow("6x6 123") << six << QByteArray("123 ") << QByteArray("I ");
    // Column 6 does not exist in the 5 x 5 square, while the same pair is F in the 6 x 6 one.
    QTest::newRow("5x5 16 names no cell") << five << QByteArray("16 ") << QByteArray("");
    QTest::newRow("6x6 16") << six << QByteArray("16 ") << QByteArray("F ");
    QTest::newRow("10 is no pair") << six << QByteArray("10 ") << QByteArray("");
    QTest::newRow("5x5 I oder J") << five << QByteArray("24 24") << QByteArray("I oder J I oder J ");
    // Neither the letter nor the earlier digits spoil the pair: of x1112 the final 12 remains,
    // which is B.
    QTest::newRow("last two digits of a run") << five << QByteArray("x1112 ") << QByteArray("B ");
    // A pair followed directly by a line break is dropped, so only the 12 on the second line comes
    // out. The next row has nothing but such a pair and therefore ends in the warning.
    QTest::newRow("pair before CR LF") << five << QByteArray("11\r\n12") << QByteArray("B ");
    QTest::newRow("only pair before CR LF") << five << QByteArray("11\r\n") << QByteArray("");
    QTest::newRow("6x6 pairs naming no cell") << six << QByteArray("77 18 99") << QByteArray("");
    QTest::newRow("letters only") << six << QByteArray("ABC") << QByteArray("");
    QTest::newRow("5x5 empty pane") << five << QByteArray("") << QByteArray("");
    QTest::newRow("6x6 empty pane") << six << QByteArray("") << QByteArray("");
}

// The working text, the 6 x 6 text and Edit2 get values that have nothing to do with the pane, so
// the checks at the end show that a decoder reads the pane alone and leaves these three untouched.
void TestCodesWindow::polybiusDecoders() {
    QFETCH(QString, button);
    QFETCH(QByteArray, pane);
    QFETCH(QByteArray, memo2);
    AppFixture app;
    TForm1& f = *app.form1;
    SetState(app, "KEEP", 4);
    app.state.Polybius6Text = "11 ";
    f.Edit2->setText("9");
    // The old text has to go in the failing rows as well: there Memo2 must end up empty and
    // hidden, not with "alt" still in it.
    f.Memo2->setText("alt");
    f.Memo3->show();
    app.setInput(T(pane));
    FIND_CHILD(platform::Button, b, f.GroupBox1, button);
    AppFixture::click(b);

    const bool found = !memo2.isEmpty();
    QCOMPARE(B(f.Memo2->text()), memo2);
    QCOMPARE(f.Memo2->isVisible(), found);
    const QString warning = QStringLiteral("Die Eingabeseite enth\u00E4lt wahrscheinlich keinen Polybius-Code!");
    QCOMPARE(app.warnings.messages, found ? QStringList() : QStringList{warning});
    // The count becomes the length of the pane, 8 for "11 12 13", although WorkText keeps its own
    // text. The two no longer belong together after a decoder has run.
    QCOMPARE(app.state.CharCount, static_cast<std::size_t>(pane.size()));
    QCOMPARE(f.Label1->text(), QStringLiteral("Polybius-Code"));
    QVERIFY(f.Memo3->isHidden());
    ExpectSelectorLockedAndResetOn(f);
    // Either decoder takes the 5 x 5 decoder away; the 6 x 6 one stays.
    QVERIFY(!f.Button5->isEnabled());
    // The test below that decodes several panes in a row needs this: it can click Button15
    // repeatedly, but Button5 only once.
    QVERIFY(f.Button15->isEnabled());
    QCOMPARE(app.state.WorkText, Text("KEEP"));
    QCOMPARE(app.state.Polybius6Text, Text("11 "));
    QCOMPARE(f.Edit2->text(), Text("9"));
    QCOMPARE(f.Edit1->text(), Text("0"));
}

void TestCodesWindow::polybiusDecodersReadBackTheEncodersAndLongPanes() {
    AppFixture app;
    TForm1& f = *app.form1;
    SetState(app, "HIJK", 4);
    f.Button1->setEnabled(true);
    AppFixture::click(f.Button1);
    app.setInput(f.Memo2->text());
    AppFixture::click(f.Button5);
    QCOMPARE(f.Memo2->text(), Text("H I oder J I oder J K "));

    SetState(app, "J0", 2);
    // Button11 needs no setEnabled here because the click on Button1 above enabled it.
    AppFixture::click(f.Button11);
    app.setInput(f.Memo2->text());
    AppFixture::click(f.Button15);
    QCOMPARE(f.Memo2->text(), Text("J 0 "));

    // A pane past 16 bits is decoded to its end; the count is its length.
    Text pane;
    // 25000 groups of three characters make 75000, which is past 65535. A position held in 16 bits
    // would stop early or start over, and both the text and the count would then differ.
    Text expected;
    for (int k = 0; k < 25000; ++k) {
        pane += "11 ";
        expected += "A ";
    }
    app.setInput(pane);
    // Uses the 6 x 6 decoder because Button5 was disabled by the first decoding. Pair 11 is A in
    // both squares.
    AppFixture::click(f.Button15);
    QCOMPARE(f.Memo2->text(), expected);
    QCOMPARE(app.state.CharCount, std::size_t(75000));
    QVERIFY(app.warnings.messages.isEmpty());
}

// ---- Spelling alphabets

void TestCodesWindow::spelling_data() {
    // The letters come from workText and the number of positions from the pane, so the rows vary
    // the two separately. Edit2 shows the pane's length less one: 1 for "AB" and 0 for "V".
    QTest::addColumn<QByteArray>("workText");
    QTest::addColumn<QByteArray>("pane");
    QTest::addColumn<QByteArray>("international");
    QTest::addColumn<QByteArray>("german");
    QTest::addColumn<QByteArray>("edit2");  // "77" before the click
    QTest::addColumn<int>("skipped");       // characters named in the warning
    const QByteArray ab("ALPHA BETA ");
    const QByteArray anton("ANTON BERTA ");
    QTest::newRow("AB") << QByteArray("AB") << QByteArray("AB") << ab << anton << QByteArray("1") << 0;
    QTest::newRow("V in both") << QByteArray("V") << QByteArray("V") << QByteArray("VICTOR ") << QByteArray("VICTOR ")
                               << QByteArray("0") << 0;
    QTest::newRow("C and X") << QByteArray("CX") << QByteArray("CX") << QByteArray("CHARLIE X-RAY ")
                             << QByteArray("C\xC4SAR XANTIPPE ") << QByteArray("1") << 0;
    // The digit gives no word in either alphabet and is named in the warning, but it takes up a
    // position, so Edit2 shows 2 for three characters.
    QTest::newRow("digit counted, not spelled")
        << QByteArray("A1B") << QByteArray("A1B") << ab << anton << QByteArray("2") << 1;
    QTest::newRow("no rows") << QByteArray("ab\xC4\xDF") << QByteArray("ab\xC4\xDF") << QByteArray("") << QByteArray("")
                             << QByteArray("3") << 4;
    // The two characters of the pane only set how far to read. A and B of the working text are
    // spelled, the C is not reached, and x and y are not named because they are never looked at.
    QTest::newRow("pane shorter than WorkText")
        << QByteArray("ABC") << QByteArray("xy") << ab << anton << QByteArray("1") << 0;
    // The pane has six characters with its blanks and line break, so Edit2 shows 5. The positions
    // past the end of "AB" add nothing.
    QTest::newRow("pane longer than WorkText")
        << QByteArray("AB") << QByteArray("AB  \r\n") << ab << anton << QByteArray("5") << 0;
    // With no position to visit Edit2 is not written at all and keeps the 77, while both output
    // panes are still emptied and shown.
    QTest::newRow("empty pane keeps Edit2")
        << QByteArray("AB") << QByteArray("") << QByteArray("") << QByteArray("") << QByteArray("77") << 0;
    // 40,000 lies above 32,767, the largest signed 16-bit number, so a position of that type would
    // not reach the end of this text.
    QTest::newRow("40,000 letters") << QByteArray(40000, 'E') << QByteArray(40000, 'E')
                                    << QByteArray("ECHO ").repeated(40000) << QByteArray("EMIL ").repeated(40000)
                                    << QByteArray("39999") << 0;
}

void TestCodesWindow::spelling() {
    QFETCH(QByteArray, workText);
    QFETCH(QByteArray, pane);
    QFETCH(QByteArray, international);
    QFETCH(QByteArray, german);
    QFETCH(QByteArray, edit2);
    QFETCH(int, skipped);
    AppFixture app;
    TForm1& f = *app.form1;
    // No row has a pane of nine characters, so the later check of CharCount can only pass if the
    // click replaced this value by the pane's length.
    SetState(app, T(workText), 9);
    f.Button4->setEnabled(true);
    f.Edit2->setText("77");
    f.Memo2->setText("alt");
    f.Memo3->setText("alt");
    app.setInput(T(pane));
    AppFixture::click(f.Button4);

    QCOMPARE(B(f.Memo2->text()), international);
    QCOMPARE(B(f.Memo3->text()), german);
    QVERIFY(f.Memo2->isVisible() && f.Memo3->isVisible());
    QCOMPARE(B(f.Edit2->text()), edit2);
    QCOMPARE(app.state.CharCount, static_cast<std::size_t>(pane.size()));
    QCOMPARE(B(app.state.WorkText), workText);
    QCOMPARE(f.Label1->text(), QStringLiteral("Buchstabieralphabete"));
    QVERIFY(!f.Button4->isEnabled());
    ExpectSelectorLockedAndResetOn(f);
    // These controls belong to the other listings and are hidden at the start. The spelling action
    // shows two panes as well, but it must not bring them up.
    for (QWidget* untouched : std::initializer_list<QWidget*>{f.Label2, f.Label3, f.Label4, f.Label5, f.StaticText2})
        QVERIFY2(untouched->isHidden(), qPrintable(untouched->objectName()));
    ExpectSkippedNamed(app.warnings.messages, skipped);
}

// ---- Teleprinter codes

namespace {

// What is expected after a click on one of the three teleprinter buttons, kept apart from the rows
// because it depends on the button and not on the text.
struct TeleprinterButton {
    const char* name;
    // The caption expected in Label1.
    QString caption;
    // Enabled states of Button12, Button7, Button13 after a click, when all
    // three were enabled before.
    QString enabledAfter;
};

// The list is built on the first call and lives until the program ends, so the references handed
// out by TeleprinterNamed stay valid.
const QList<TeleprinterButton>& TeleprinterButtons() {
    static const QList<TeleprinterButton> buttons = {
        {"Button12", QStringLiteral("Typ CCITT2-Code - Murray-Code"), QStringLiteral("011")},
        {"Button7", QStringLiteral("Typ CCITT-2 Murray-Code gespiegelt"), QStringLiteral("101")},
        {"Button13", QStringLiteral("Typ CCITT1-Code - Baudot-Code"), QStringLiteral("110")},
    };
    // Each enabledAfter has a 0 at the clicked button's own place in the order 12, 7, 13: Button7
    // stands in the middle and gives "101".
    return buttons;
}

// The name must be one of the three in the list. Reaching the end of the loop is undefined
// behaviour, so a new button in the rows needs its entry in the list first.
const TeleprinterButton& TeleprinterNamed(const QString& name) {
    for (const TeleprinterButton& b : TeleprinterButtons())
        if (name == QLatin1String(b.name)) return b;
    Q_UNREACHABLE();
}

// The order fixes what each digit in the "011" strings means. Changing it calls for changing
// enabledAfter and the literal strings in the tests as well.
const QStringList kTeleprinterNames = {QStringLiteral("Button12"), QStringLiteral("Button7"),
                                       QStringLiteral("Button13")};

}  // namespace

void TestCodesWindow::teleprinter_data() {
    // A plain string literal such as "Button12" may be streamed into this column, since Qt Test
    // turns a const char* into a QString.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("pane");
    QTest::addColumn<int>("charCount");
    QTest::addColumn<QByteArray>("memo2");  // "alt" and hidden before the click
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("skipped");  // characters named in the warning
    const QByteArray hallo("HALLO WELT");
    // Ten characters give ten groups: the blank has a group of its own, 00100. The row below holds
    // the same groups read backwards, so H changes from 00101 to 10100 while the blank stays as it
    // is.
    QTest::newRow("CCITT-2 HALLO WELT") << "Button12" << hallo << 10
                                        << QByteArray("00101 11000 01001 01001 00011 00100 11001 10000 01001 00001 ")
                                        << true << 0;
    QTest::newRow("mirrored HALLO WELT") << "Button7" << hallo << 10
                                         << QByteArray("10100 00011 10010 10010 11000 00100 10011 00001 10010 10000 ")
                                         << true << 0;
    QTest::newRow("CCITT-1 HALLO WELT") << "Button13" << hallo << 10
                                        << QByteArray("01110 00100 11110 11110 00111 10000 10011 00010 11110 10101 ")
                                        << true << 0;
    // The digit has no group in CCITT-2 and is named as skipped. In the CCITT-1 row the same 1
    // gives 00100, the group of A, so nothing is skipped there.
    QTest::newRow("CCITT-2 A1") << "Button12" << QByteArray("A1") << 2 << QByteArray("11000 ") << true << 1;
    QTest::newRow("mirrored A1") << "Button7" << QByteArray("A1") << 2 << QByteArray("00011 ") << true << 1;
    QTest::newRow("CCITT-1 A1") << "Button13" << QByteArray("A1") << 2 << QByteArray("00100 00100 ") << true << 0;
    // Of the five bytes b, the umlaut and the full stop are named, CR and LF are not. The output
    // pane is shown although it is empty, unlike the Polybius decoders, which hide it.
    for (const char* name : {"Button12", "Button7", "Button13"})
        QTest::addRow("%s no groups", name) << name << QByteArray("b\xE4.\r\n") << 5 << QByteArray("") << true << 3;
    QTest::newRow("CCITT-2 digits only") << "Button12" << QByteArray("1234") << 4 << QByteArray("") << true << 4;
    // The count of 5 ends the reading after HALLO. The rest of the pane is neither converted nor
    // named.
    QTest::newRow("pane longer than count")
        << "Button12" << hallo << 5 << QByteArray("00101 11000 01001 01001 00011 ") << true << 0;
    // The count of 9 runs past the two letters. The missing positions add no group and cause no
    // warning.
    QTest::newRow("pane shorter than count")
        << "Button13" << QByteArray("AB") << 9 << QByteArray("00100 01001 ") << true << 0;
    // With a count of 0 the output is not touched, so "alt" stays and the pane stays hidden. The
    // other effects still happen: the test checks the caption, the buttons and the working text
    // for this row too.
    QTest::newRow("count 0 leaves Memo2") << "Button7" << QByteArray("AB") << 0 << QByteArray("alt") << false << 0;
}

void TestCodesWindow::teleprinter() {
    QFETCH(QString, button);
    QFETCH(QByteArray, pane);
    QFETCH(int, charCount);
    QFETCH(QByteArray, memo2);
    QFETCH(bool, shown);
    QFETCH(int, skipped);
    AppFixture app;
    TForm1& f = *app.form1;
    const TeleprinterButton& tb = TeleprinterNamed(button);
    // "OLD" must be replaced by the pane's text and the count must stay, the opposite of the
    // spelling action, which keeps the working text and renews the count.
    SetState(app, "OLD", charCount);
    // Starts from "111", the state enabledAfter is written for. From another start the result can
    // differ, since CCITT-1 does not enable the other two.
    for (const QString& name : kTeleprinterNames) {
        FIND_CHILD(platform::Button, b, f.GroupBox1, name);
        b->setEnabled(true);
    }
    f.Memo2->setText("alt");
    f.Memo3->setText("m3");
    // All six are shown first, so that the checks can separate the three the action hides (Memo3,
    // Label3 and Label5) from the three it leaves alone.
    for (QWidget* w : std::initializer_list<QWidget*>{f.Memo3, f.Label2, f.Label3, f.Label4, f.Label5, f.StaticText2})
        w->show();
    f.Edit2->setText("9");
    app.setInput(T(pane));
    FIND_CHILD(platform::Button, b, f.GroupBox1, button);
    AppFixture::click(b);

    QCOMPARE(B(f.Memo2->text()), memo2);
    QCOMPARE(f.Memo2->isVisible(), shown);
    // The pane becomes the working text; the count is not refreshed.
    QCOMPARE(B(app.state.WorkText), pane);
    QCOMPARE(app.state.CharCount, static_cast<std::size_t>(charCount));
    QCOMPARE(f.Label1->text(), tb.caption);
    QCOMPARE(EnabledStates(f, kTeleprinterNames), tb.enabledAfter);
    QVERIFY(f.Memo3->isHidden() && f.Label3->isHidden() && f.Label5->isHidden());
    QCOMPARE(f.Memo3->text(), Text("m3"));
    QVERIFY(f.Label2->isVisible() && f.Label4->isVisible() && f.StaticText2->isVisible());
    QCOMPARE(f.Edit2->text(), Text("9"));
    ExpectSelectorLockedAndResetOn(f);
    ExpectSkippedNamed(app.warnings.messages, skipped);
}

// Walks through the buttons in one session. CCITT-2 and its mirrored form enable each other, so
// they can be used in turn; CCITT-1 disables itself and enables neither.
void TestCodesWindow::teleprinterButtonsEnableEachOtherAndTakeThePane() {
    AppFixture app;
    TForm1& f = *app.form1;
    const Text ccitt2 = "00101 11000 01001 01001 00011 00100 11001 10000 01001 00001 ";
    const Text mirrored = "10100 00011 10010 10010 11000 00100 10011 00001 10010 10000 ";
    app.selectMode(6);  // spaces stay
    app.setInput("Hallo Welt");
    AppFixture::click(f.BitBtn4);
    QCOMPARE(app.state.WorkText, Text("HALLO WELT"));
    // The cleaning enables the three buttons together, which gives the sequence below its known
    // start.
    QCOMPARE(EnabledStates(f, kTeleprinterNames), QStringLiteral("111"));

    AppFixture::click(f.Button12);
    QCOMPARE(f.Memo2->text(), ccitt2);
    QCOMPARE(EnabledStates(f, kTeleprinterNames), QStringLiteral("011"));
    AppFixture::click(f.Button7);
    QCOMPARE(f.Memo2->text(), mirrored);
    QCOMPARE(EnabledStates(f, kTeleprinterNames), QStringLiteral("101"));
    // Button12 can be clicked again because the mirrored action enabled it, and the output is the
    // first one once more since the pane has not changed.
    AppFixture::click(f.Button12);
    QCOMPARE(f.Memo2->text(), ccitt2);
    QCOMPARE(EnabledStates(f, kTeleprinterNames), QStringLiteral("011"));
    AppFixture::click(f.Button13);
    QCOMPARE(f.Memo2->text(), Text("01110 00100 11110 11110 00111 10000 10011 00010 11110 10101 "));
    // Button12 was already disabled by its own last click and CCITT-1 does not bring it back,
    // hence "010" and not the "110" that follows from a start with all enabled.
    QCOMPARE(EnabledStates(f, kTeleprinterNames), QStringLiteral("010"));

    // CCITT-1 stays disabled; its click does nothing, not even take the pane.
    app.setInput("E");
    // Leaves WorkText at "HALLO WELT" although the pane now reads "E", which shows that the
    // handler did not run.
    AppFixture::click(f.Button13);
    QCOMPARE(app.state.WorkText, Text("HALLO WELT"));
    // The mirrored action takes the edited pane as the working text, and the
    // 5 x 5 encoder reads it afterwards, up to the count that was left.
    AppFixture::click(f.Button7);
    QCOMPARE(app.state.WorkText, Text("E"));
    QCOMPARE(f.Memo2->text(), Text("00001 "));
    // E is 15 in the 5 x 5 square. The count is still the 10 of "HALLO WELT", so Edit2 shows 11
    // although one letter was encoded.
    AppFixture::click(f.Button1);
    QCOMPARE(f.Memo2->text(), Text("15 "));
    QCOMPARE(f.Edit2->text(), Text("11"));

    // Only the cleaning enables all three again, after the reset took them.
    AppFixture::click(f.BitBtn1);
    QCOMPARE(EnabledStates(f, kTeleprinterNames), QStringLiteral("000"));
    app.setInput("ab");
    AppFixture::click(f.BitBtn4);
    QCOMPARE(EnabledStates(f, kTeleprinterNames), QStringLiteral("111"));
    QVERIFY(app.warnings.messages.isEmpty());
}

// ---- ASCII listing and text to binary

void TestCodesWindow::asciiListing_data() {
    // The bytes listed come from workText and their number from the pane, in two outputs: decimal
    // without leading zeros, hexadecimal with two digits, so CR is 13 in one and 0D in the other.
    QTest::addColumn<QByteArray>("workText");
    QTest::addColumn<QByteArray>("pane");
    QTest::addColumn<QByteArray>("decimal");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("AB") << QByteArray("AB") << QByteArray("AB") << QByteArray("65 66 ") << QByteArray("41 42 ");
    QTest::newRow("umlaut, space, CR LF") << QByteArray("\xC4 \r\n") << QByteArray("\xC4 \r\n")
                                          << QByteArray("196 32 13 10 ") << QByteArray("C4 20 0D 0A ");
    QTest::newRow("empty pane") << QByteArray("AB") << QByteArray("") << QByteArray("") << QByteArray("");
    QTest::newRow("pane longer than WorkText")
        << QByteArray("AB") << QByteArray("ABCD") << QByteArray("65 66 ") << QByteArray("41 42 ");
    // The one character of the pane allows one position, and the working text supplies it: 65 is
    // its A, not the x.
    QTest::newRow("pane shorter than WorkText")
        << QByteArray("ABC") << QByteArray("x") << QByteArray("65 ") << QByteArray("41 ");
    // With no working text there is nothing to list, however long the pane is.
    QTest::newRow("before any cleaning") << QByteArray("") << QByteArray("Hallo") << QByteArray("") << QByteArray("");
}

void TestCodesWindow::asciiListing() {
    QFETCH(QByteArray, workText);
    QFETCH(QByteArray, pane);
    QFETCH(QByteArray, decimal);
    QFETCH(QByteArray, hex);
    AppFixture app;
    TForm1& f = *app.form1;
    // A count of 9 matches no pane in the rows, so the check that CharCount equals the pane's
    // length shows that it was written.
    SetState(app, T(workText), 9);
    // The four block buttons start enabled, so that the "0011" below shows two of them being
    // disabled and the other two being left alone.
    for (auto* b : {f.BitBtn5, f.BitBtn6, f.BitBtn7, f.BitBtn8}) b->setEnabled(true);
    f.Edit2->setText("9");
    f.Memo2->setText("alt");
    f.Memo3->setText("alt");
    app.setInput(T(pane));
    AppFixture::click(f.Button6);

    QCOMPARE(B(f.Memo2->text()), decimal);
    QCOMPARE(B(f.Memo3->text()), hex);
    QVERIFY(f.Memo2->isVisible() && f.Memo3->isVisible());
    QCOMPARE(app.state.CharCount, static_cast<std::size_t>(pane.size()));
    QCOMPARE(B(app.state.WorkText), workText);
    QCOMPARE(f.Edit2->text(), Text("9"));
    QCOMPARE(f.Label1->text(), QStringLiteral("Typ ASCII-Codes"));
    QVERIFY(f.StaticText2->isVisible());
    QVERIFY(f.Label4->isVisible() && f.Label5->isVisible());
    QCOMPARE(f.Label4->text(), QStringLiteral("ASCII-Code Dezimal"));
    QCOMPARE(f.Label5->text(), QStringLiteral("ASCII-Code Hexadezimal"));
    // Label2 and Label3 are shown with the captions they had.
    QVERIFY(f.Label2->isVisible() && f.Label3->isVisible());
    QCOMPARE(f.Label2->text(), QStringLiteral("ASCII-Code Dezimal"));
    QCOMPARE(f.Label3->text(), QStringLiteral("ASCII-Code Hexadezimal"));
    // The five- and four-block buttons go, the two- and three-block ones stay.
    QCOMPARE(EnabledStates(f, {"BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8"}), QStringLiteral("0011"));
    QVERIFY(!f.Button6->isEnabled());
    ExpectSelectorLockedAndResetOn(f);
    // The listing gives no warning even when both outputs are empty, because each byte has a code
    // and none is skipped.
    QVERIFY(app.warnings.messages.isEmpty());
}

void TestCodesWindow::textToBinary_data() {
    // The codes have eight digits, highest bit first: C4 is 128 + 64 + 4 and gives 11000100. In
    // the last row the first letter is a B and the length is 65537; cut to 16 bits that would be
    // 1, and the output would end after the code of the B.
    QTest::addColumn<QByteArray>("pane");
    QTest::addColumn<QByteArray>("memo2");
    QTest::addColumn<int>("converted");
    QTest::newRow("A") << QByteArray("A") << QByteArray("01000001 ") << 1;
    QTest::newRow("AB") << QByteArray("AB") << QByteArray("01000001 01000010 ") << 2;
    QTest::newRow("umlaut") << QByteArray("\xC4") << QByteArray("11000100 ") << 1;
    QTest::newRow("CR LF") << QByteArray("\r\n") << QByteArray("00001101 00001010 ") << 2;
    QTest::newRow("empty pane") << QByteArray("") << QByteArray("") << 0;
    // The whole pane, also past 16 bits.
    QTest::newRow("pane past 16 bits") << (QByteArray("B") + QByteArray(65536, 'A'))
                                       << (QByteArray("01000010 ") + QByteArray("01000001 ").repeated(65536)) << 65537;
}

void TestCodesWindow::textToBinary() {
    QFETCH(QByteArray, pane);
    QFETCH(QByteArray, memo2);
    QFETCH(int, converted);
    AppFixture app;
    TForm1& f = *app.form1;
    // Both values are stale on purpose: the action must take the working text and the count from
    // the pane, and no row converts nine characters.
    SetState(app, "OLD", 9);
    f.Memo2->setText("alt");
    f.Memo3->show();
    app.setInput(T(pane));
    AppFixture::click(f.Button9);

    QCOMPARE(B(f.Memo2->text()), memo2);
    QVERIFY(f.Memo2->isVisible());
    QVERIFY(f.Memo3->isHidden());
    QCOMPARE(B(app.state.WorkText), pane);
    QCOMPARE(app.state.CharCount, static_cast<std::size_t>(converted));
    // Here Edit2 shows the number of characters itself, not one more as after the Polybius
    // encoders nor one less as after the spelling.
    QCOMPARE(f.Edit2->text(), lettrix::DecimalText(static_cast<unsigned>(converted)));
    QCOMPARE(f.Label1->text(), QStringLiteral("Bin\u00E4r-Code"));
    QVERIFY(f.StaticText2->isVisible() && f.Label4->isVisible() && f.Label2->isVisible());
    QCOMPARE(f.Label4->text(), QStringLiteral("ASCII-Code Bin\u00E4r"));
    QCOMPARE(f.Label2->text(), QStringLiteral("ASCII-Code Dezimal"));
    QVERIFY(f.Label3->isHidden() && f.Label5->isHidden());
    QVERIFY(!f.Button9->isEnabled());
    // The cleaning button is disabled along with the converter's own, which the other converters'
    // tests do not expect.
    QVERIFY(!f.BitBtn4->isEnabled());
    ExpectSelectorLockedAndResetOn(f);
    QVERIFY(app.warnings.messages.isEmpty());
}

// ---- Binary and decimal codes back to text

void TestCodesWindow::characterDecoders_data() {
    // The two output columns can differ in being empty: a code of 0 is listed in `codes` but gives
    // no character, and it is `characters` that decides about the warning.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("pane");
    QTest::addColumn<QByteArray>("characters");  // empty: the warning
    QTest::addColumn<QByteArray>("codes");
    const QString binary = QStringLiteral("Button10");
    const QString decimal = QStringLiteral("Button14");
    QTest::newRow("binary AB") << binary << QByteArray("01000001 01000010") << QByteArray("AB") << QByteArray("65 66 ");
    // As with the Polybius pairs the end of the run counts: of sixteen digits without a blank the
    // last eight, 01000010, give 66, the letter B.
    QTest::newRow("binary sixteen digits")
        << binary << QByteArray("0100000101000010") << QByteArray("B") << QByteArray("66 ");
    // The binary decoder loses a group that stands directly before a line break, so only the
    // second line is read. The decimal decoder does read the 73 before its line break in the row
    // "decimal on lines".
    QTest::newRow("binary group before a line break")
        << binary << QByteArray("01000001\r\n01000010") << QByteArray("B") << QByteArray("66 ");
    QTest::newRow("binary after a letter") << binary << QByteArray("x01000001") << QByteArray("A") << QByteArray("65 ");
    QTest::newRow("binary plain text") << binary << QByteArray("Hallo") << QByteArray("") << QByteArray("");
    QTest::newRow("binary digits 2 to 9") << binary << QByteArray("23456789 ") << QByteArray("") << QByteArray("");
    // Seven digits do not make a group, and they are not filled up with a zero either.
    QTest::newRow("binary seven digits") << binary << QByteArray("0100000 ") << QByteArray("") << QByteArray("");
    QTest::newRow("binary empty pane") << binary << QByteArray("") << QByteArray("") << QByteArray("");
    // The value 0 appears among the codes, but Memo2 stays empty and hidden and the warning comes
    // as if nothing had been found.
    QTest::newRow("binary value 0") << binary << QByteArray("00000000") << QByteArray("") << QByteArray("0 ");
    QTest::newRow("decimal AB") << decimal << QByteArray("65 66 ") << QByteArray("AB") << QByteArray("65 66 ");
    QTest::newRow("decimal on lines") << decimal << QByteArray("72 73\r\n33") << QByteArray("HI!")
                                      << QByteArray("72 73 33 ");
    QTest::newRow("decimal listing of line bytes")
        << decimal << QByteArray("196 32\r\n13 10 ") << QByteArray("\xC4 \r\n") << QByteArray("196 32 13 10 ");
    // The leading zero does not make the number octal: 065 is 65, and the list shows it without
    // the zero.
    QTest::newRow("decimal leading zero") << decimal << QByteArray("065") << QByteArray("A") << QByteArray("65 ");
    QTest::newRow("decimal after a letter") << decimal << QByteArray("x65 ") << QByteArray("A") << QByteArray("65 ");
    // 255 is the largest code of a byte, so 256 is dropped and not reduced to 0.
    QTest::newRow("decimal 256") << decimal << QByteArray("256 ") << QByteArray("") << QByteArray("");
    QTest::newRow("decimal four digits") << decimal << QByteArray("1234 ") << QByteArray("") << QByteArray("");
    // A number has to be followed by a blank, a line break or the end of the pane. A letter in
    // front does no harm, as the row with x65 shows, but one behind it discards the number.
    QTest::newRow("decimal closed by a letter") << decimal << QByteArray("65x") << QByteArray("") << QByteArray("");
    QTest::newRow("decimal value 0") << decimal << QByteArray("0") << QByteArray("") << QByteArray("0 ");
    QTest::newRow("decimal plain text") << decimal << QByteArray("Hallo") << QByteArray("") << QByteArray("");
    QTest::newRow("decimal empty pane") << decimal << QByteArray("") << QByteArray("") << QByteArray("");
}

// Runs both decoders against the same checks. They differ in the warning, in the caption and in
// the reset button, which the binary decoder enables and the decimal one leaves as it was.
void TestCodesWindow::characterDecoders() {
    QFETCH(QString, button);
    QFETCH(QByteArray, pane);
    QFETCH(QByteArray, characters);
    QFETCH(QByteArray, codes);
    AppFixture app;
    TForm1& f = *app.form1;
    const bool decimal = button == QStringLiteral("Button14");
    SetState(app, "KEEP", 4);
    f.Edit2->setText("9");
    f.Memo2->setText("alt");
    f.Memo3->setText("alt");
    app.setInput(T(pane));
    FIND_CHILD(platform::Button, b, f.GroupBox1, button);
    AppFixture::click(b);

    // Success goes by the characters and not by the codes, so the rows with value 0 count as
    // failures although their code list is filled.
    const bool found = !characters.isEmpty();
    QCOMPARE(B(f.Memo2->text()), characters);
    QCOMPARE(B(f.Memo3->text()), codes);
    QCOMPARE(f.Memo2->isVisible(), found);
    // The code list is shown in both outcomes, even empty, while Memo2 is shown only when
    // characters were found.
    QVERIFY(f.Memo3->isVisible());
    const QString warning =
        decimal ? QStringLiteral("Die Eingabeseite enth\u00E4lt wahrscheinlich keinen ASCII-Dezimal-Code!")
                : QStringLiteral("Die Eingabeseite enth\u00E4lt wahrscheinlich keinen Bin\u00E4r-Code!");
    QCOMPARE(app.warnings.messages, found ? QStringList() : QStringList{warning});
    // One more than the pane's length, so the six characters of "65 66 " leave 7. The Polybius
    // decoders leave the length itself.
    QCOMPARE(app.state.CharCount, static_cast<std::size_t>(pane.size()) + 1);
    QCOMPARE(app.state.WorkText, Text("KEEP"));
    QCOMPARE(f.Edit2->text(), Text("9"));
    QCOMPARE(f.Label1->text(), decimal ? QStringLiteral("ASCII-Dezimal-Code") : QStringLiteral("Bin\u00E4r-Code"));
    QVERIFY(f.StaticText2->isVisible());
    for (platform::Label* l : {f.Label2, f.Label3, f.Label4, f.Label5}) QVERIFY(l->isVisible());
    QCOMPARE(f.Label2->text(), QStringLiteral("ASCII-Zeichen"));
    QCOMPARE(f.Label3->text(), QStringLiteral("ASCII-Code"));
    QCOMPARE(f.Label4->text(), QStringLiteral("ASCII-Code"));
    QCOMPARE(f.Label5->text(), QStringLiteral("ASCII-Code Dezimal"));
    // Both take the binary decoder away; the decimal one stays, and it leaves
    // the reset button as it was (disabled at start).
    QVERIFY(!f.Button10->isEnabled());
    QVERIFY(f.Button14->isEnabled());
    QCOMPARE(f.BitBtn1->isEnabled(), !decimal);
    QVERIFY(!f.RadioGroup1->isEnabled() && !f.CheckBox1->isEnabled());
}

// Takes one text through both listings and back. It holds a line break, a blank, a digit and two
// bytes above 7F, which a conversion to characters or a cleaning on the way would change.
void TestCodesWindow::decodersReadBackTheListings() {
    AppFixture app;
    TForm1& f = *app.form1;
    // The literal is split after \xDF because the e that follows is itself a hexadecimal digit and
    // would be read as part of the escape.
    const Text text = "Stra\xDF"
                      "e 1\r\n(\xE4)";
    app.setInput(text);
    AppFixture::click(f.Button9);
    app.setInput(f.Memo2->text());
    AppFixture::click(f.Button10);
    QCOMPARE(f.Memo2->text(), text);

    // The ASCII listing reads the working text the binary action left, up to
    // the length of the pane (here the longer binary listing), and shows
    // Label2 and Label3 with the captions the binary decoder gave them.
    AppFixture::click(f.Button6);
    // The pane holds 13 codes of nine characters each, 117 in all, so the limit it sets is well
    // past the 13 bytes of the working text and the whole text is listed.
    QCOMPARE(f.Memo3->text(), Text("53 74 72 61 DF 65 20 31 0D 0A 28 E4 29 "));
    QCOMPARE(f.Label2->text(), QStringLiteral("ASCII-Zeichen"));
    QCOMPARE(f.Label3->text(), QStringLiteral("ASCII-Code"));
    // The decimal listing becomes the input. The decoded text must equal the start, and Memo3 must
    // repeat the numbers it was decoded from.
    app.setInput(f.Memo2->text());
    AppFixture::click(f.Button14);
    QCOMPARE(f.Memo2->text(), text);
    QCOMPARE(f.Memo3->text(), Text("83 116 114 97 223 101 32 49 13 10 40 228 41 "));
    QVERIFY(app.warnings.messages.isEmpty());
}

// ---- The window's position loops, literally, against the handlers

namespace {

// What the panes and Edit2 show after a click, "-" for a pane not written.
struct Shown {
    // The test writes "-" into the same three fields before the click. A field that still holds
    // "-" in both the window and the model was not written, which is different from one written
    // empty.
    Text memo2 = "-";
    Text memo3 = "-";
    Text edit2 = "-";
    bool operator==(const Shown&) const = default;
};

// Position i (1-based) of the working text, or nothing past its end.
const char* At(const Text& workText, std::size_t i) { return i <= workText.size() ? &workText[i - 1] : nullptr; }

// A plain model of the two Polybius encoders: visit each position up to the count and take what
// the working text has there. The pairs are appended without a separator, unlike the teleprinter
// groups.
Shown LiteralPolybius(const Text& workText, unsigned count, bool six) {
    Shown s;
    s.memo2.clear();
    // The position is declared outside the loop because its value afterwards, count + 1, is what
    // Edit2 shows; for a count of 0 that is 1.
    std::size_t p = 1;
    for (; p <= count; ++p)
        if (const char* c = At(workText, p)) s.memo2 += six ? lettrix::Polybius6Pair(*c) : lettrix::Polybius5Pair(*c);
    s.edit2 = std::to_string(p);
    return s;
}

// Both outputs are cleared before the loop and so count as written even for a count of 0, when
// Edit2 still keeps its "-".
Shown LiteralSpelling(const Text& workText, unsigned count) {
    Shown s;
    s.memo2.clear();
    s.memo3.clear();
    for (std::size_t i = 1; i <= count; ++i) {
        if (const char* c = At(workText, i)) {
            s.memo2 += lettrix::SpellingWordsOf(*c).international;
            s.memo3 += lettrix::SpellingWordsOf(*c).german;
        }
        // Set on each round, also for positions past the end of the text, so after the last round
        // it holds count - 1.
        s.edit2 = std::to_string(i - 1);
    }
    return s;
}

// Models the three codes alike, with the pane as the source. Memo3 and Edit2 keep their "-", so
// the comparison also fails if a handler writes to them.
Shown LiteralTeleprinter(const Text& pane, unsigned count, lettrix::TeleprinterCode code) {
    Shown s;
    Text out;
    for (std::size_t i = 1; i <= count; ++i) {
        if (const char* c = At(pane, i)) {
            const lettrix::TextView group = lettrix::TeleprinterGroup(code, *c);
            if (!group.empty()) out += Text(group) + " ";
        }
        // Assigned inside the loop on purpose: a count of 0 leaves the "-", while a count above 0
        // without any group gives an empty output.
        s.memo2 = out;
    }
    return s;
}

// The pane sets the number of positions and the working text gives the bytes. Where the working
// text is shorter, the remaining positions add nothing.
Shown LiteralAscii(const Text& workText, const Text& pane) {
    Shown s;
    s.memo2.clear();
    s.memo3.clear();
    for (std::size_t i = 1; i <= pane.size(); ++i) {
        if (const char* c = At(workText, i)) {
            s.memo2 += lettrix::DecimalText(lettrix::Byte(*c)) + " ";
            s.memo3 += lettrix::HexText(lettrix::Byte(*c), 2) + " ";
        }
    }
    return s;
}

// Works on the pane alone, so no position can lie past its end.
Shown LiteralBinary(const Text& pane) {
    Shown s;
    s.memo2.clear();
    const unsigned count = pane.size();
    for (std::size_t i = 1; i <= count; ++i) {
        // Goes from bit 7 down to bit 0, so the A with 65 = 64 + 1 comes out as 01000001, leading
        // zero included.
        for (int bit = 7; bit >= 0; --bit) s.memo2 += ((lettrix::Byte(pane[i - 1]) >> bit) & 1) != 0 ? '1' : '0';
        s.memo2 += ' ';
    }
    s.edit2 = std::to_string(count);
    return s;
}

}  // namespace

// Compares the handlers with the plain loops above on random working texts, panes and counts that
// do not fit together, and so covers combinations the fixed rows leave out.
void TestCodesWindow::scansMatchTheLiteralLoopsOnRandomStates() {
    struct Converter {
        // The literal takes all three inputs, and the unnamed parameters in the lambdas below show
        // which of them a converter does not depend on.
        const char* button;
        std::function<Shown(const Text& workText, const Text& pane, unsigned count)> literal;
    };
    using lettrix::TeleprinterCode;
    // The converters fall into groups by what they read: Button1 the working text and the count,
    // Button4 and Button6 the working text up to the pane's length, the three teleprinter buttons
    // the pane up to the count, Button9 the pane alone. Button11 is tested separately because it
    // appends.
    const std::vector<Converter> converters = {
        {"Button1", [](const Text& w, const Text&, unsigned n) { return LiteralPolybius(w, n, false); }},
        {"Button4", [](const Text& w, const Text& p, unsigned) { return LiteralSpelling(w, p.size()); }},
        {"Button12",
         [](const Text&, const Text& p, unsigned n) { return LiteralTeleprinter(p, n, TeleprinterCode::Ccitt2); }},
        {"Button7", [](const Text&, const Text& p,
                       unsigned n) { return LiteralTeleprinter(p, n, TeleprinterCode::Ccitt2Mirrored); }},
        {"Button13",
         [](const Text&, const Text& p, unsigned n) { return LiteralTeleprinter(p, n, TeleprinterCode::Ccitt1); }},
        {"Button6", [](const Text& w, const Text& p, unsigned) { return LiteralAscii(w, p); }},
        {"Button9", [](const Text&, const Text& p, unsigned) { return LiteralBinary(p); }},
    };
    const lettrix::TextView alphabet = "ABIJVXZ0159 ab\xC4\xDF.\r\n";
    // The fixed seed makes runs with the same standard library use the same texts, so the trial
    // number in a failure message is enough to find the case again.
    std::mt19937 rng(20161207);
    auto randomText = [&](std::size_t maxLength) {
        // Both ends of the range are possible, so empty texts occur as well.
        Text t(std::uniform_int_distribution<std::size_t>(0, maxLength)(rng), ' ');
        for (char& c : t) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
        return t;
    };
    // One window serves the 60 trials, so captions, hidden panes and disabled buttons remain from
    // one click to the next. Whatever a converter depends on is therefore set again before its
    // click.
    AppFixture app;
    TForm1& f = *app.form1;
    for (int trial = 0; trial < 60; ++trial) {
        const Text workText = randomText(40);
        const Text pane = randomText(40);
        // The trials take the four choices in turn, 15 times each: nothing, the length of the
        // working text, the length of the pane, or a free number up to 50, which can lie past the
        // end of both texts since these have at most 40 characters.
        const unsigned choices[] = {0u, static_cast<unsigned>(workText.size()), static_cast<unsigned>(pane.size()),
                                    std::uniform_int_distribution<unsigned>(0, 50)(rng)};
        const unsigned count = choices[trial % 4];
        for (const Converter& c : converters) {
            // Set again for each converter, because some of them replace the working text and
            // others the count. Without this the next one would start from what the last one left.
            SetState(app, workText, static_cast<int>(count));
            f.Memo2->setText("-");
            f.Memo3->setText("-");
            f.Edit2->setText("-");
            app.setInput(pane);
            FIND_CHILD(platform::Button, b, f.GroupBox1, QString::fromLatin1(c.button));
            // Most buttons disable themselves when clicked, so without this line they would do
            // nothing from the second trial on and the "-" marks would stay.
            b->setEnabled(true);
            AppFixture::click(b);
            const Shown shown{f.Memo2->text(), f.Memo3->text(), f.Edit2->text()};
            const Shown expected = c.literal(workText, pane, count);
            QVERIFY2(shown == expected,
                     qPrintable(QStringLiteral("%1, trial %2: Memo2 [%3] want [%4], Memo3 [%5] "
                                               "want [%6], Edit2 [%7] want [%8]")
                                    .arg(QLatin1String(c.button))
                                    .arg(trial)
                                    .arg(platform::ToQString(shown.memo2), platform::ToQString(expected.memo2),
                                         platform::ToQString(shown.memo3), platform::ToQString(expected.memo3),
                                         platform::ToQString(shown.edit2), platform::ToQString(expected.edit2))));
        }
        // The 6 x 6 encoder appends to what it holds.
        SetState(app, workText, static_cast<int>(count));
        // Replaces what the previous trial added up, so the expected output is "11 " followed by
        // the pairs of this trial alone.
        app.state.Polybius6Text = "11 ";
        f.Button11->setEnabled(true);
        AppFixture::click(f.Button11);
        const Shown expected = LiteralPolybius(workText, count, true);
        QCOMPARE(f.Memo2->text(), "11 " + expected.memo2);
        QCOMPARE(f.Edit2->text(), expected.edit2);
    }
}

// After the cleaning or the ENIGMA preparation the pane stays editable; what
// the user makes of it there is what every converter takes, whole.
void TestCodesWindow::editAfterPreparationIsConverted_data() {
    // The ten rows combine two preparations with five converters. Four of the expected outputs
    // come from the core functions applied to the whole edited text, so what the rows test is that
    // the window hands them that text and not the prepared one.
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("memo2");
    const QByteArray edited("TSCHUESS");
    for (const QString& prepare : {QStringLiteral("BitBtn4"), QStringLiteral("Button16")}) {
        auto row = [&](const char* button, const QByteArray& memo2) {
            QTest::addRow("%s, %s", qPrintable(prepare), button) << prepare << QString::fromLatin1(button) << memo2;
        };
        row("Button1", QByteArray::fromStdString(lettrix::EncodePolybius5(edited.toStdString(), edited.size())));
        // The 6 x 6 function adds to the text it is given, so it starts from an empty one in each
        // round.
        Text six;
        lettrix::EncodePolybius6(edited.toStdString(), edited.size(), six);
        row("Button11", QByteArray::fromStdString(six));
        row("Button4", QByteArray::fromStdString(lettrix::SpellText(edited.toStdString(), edited.size()).first));
        row("Button6", "84 83 67 72 85 69 83 83 ");
        row("Button12", QByteArray::fromStdString(lettrix::EncodeTeleprinter(edited.toStdString(), edited.size(),
                                                                             lettrix::TeleprinterCode::Ccitt2)));
    }
}

// The test types into the pane with key events after a preparation, in contrast to setting the
// text from outside, since the point is that an edit by the user reaches the working text and the
// count.
void TestCodesWindow::editAfterPreparationIsConverted() {
    QFETCH(QString, prepare);
    QFETCH(QString, button);
    QFETCH(QByteArray, memo2);
    AppFixture app;
    TForm1& f = *app.form1;
    app.setInput("Hallo Welt");
    FIND_CHILD(platform::Button, prepareButton, f.GroupBox1, prepare);
    AppFixture::click(prepareButton);
    // Makes sure the preparation really ran. If the click had done nothing, the test would go on
    // without a prepared text to edit.
    QVERIFY(f.Memo1->text() != Text("Hallo Welt"));
    // Typed over the prepared text: shorter than it, then longer.
    f.Memo1->setFocus();
    // With the whole text selected, the first key replaces it and nothing of the prepared text
    // remains behind the typed one.
    f.Memo1->selectAll();
    QTest::keyClicks(f.Memo1, QStringLiteral("TSCHUESS"));
    FIND_CHILD(platform::Button, b, f.GroupBox1, button);
    b->setEnabled(true);
    AppFixture::click(b);
    QCOMPARE(B(f.Memo2->text()), memo2);
    QCOMPARE(app.state.WorkText, Text("TSCHUESS"));
    // The count must follow the edit as well. With the old one the converters that read up to
    // CharCount would cut the text or run past its end.
    QCOMPARE(app.state.CharCount, std::size_t(8));
}

// What a converter leaves out of an edited text is named once, after its
// output is written; what it writes stays as it is.
void TestCodesWindow::convertersNameWhatTheySkip_data() {
    // The cleaned "HALLO" stands before the typed part and has a code in each converter, so
    // whatever the warning names comes from the typed part.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");    // after the cleaned "HALLO"
    QTest::addColumn<QString>("warning");  // empty: none
    const QString tip = QStringLiteral(
        "\nTipp: \u201EEingabetext bereinigen\u201C macht kleine Buchstaben gro\u00DF und schreibt Umlaute und "
        "\u00DF aus.");
    // The number counts each skipped character, while the list of names may be shortened, as in
    // the first row.
    const auto many = [&](int count, const QString& names) {
        return QStringLiteral("%1 Zeichen haben keinen Code und wurden \u00FCbersprungen: %2").arg(count).arg(names) +
               tip;
    };
    // A single character has its own wording, "hat" and "wurde" in place of "haben" and "wurden".
    const auto one = [&](const QString& name) {
        return QStringLiteral("1 Zeichen hat keinen Code und wurde \u00FCbersprungen: ") + name + tip;
    };
    // Begins with a blank, which is not named, so the warning speaks of five characters and not
    // six.
    const QString uebung = QStringLiteral(" \u00FCbung");
    // Three, four and five small letters make 12. The warning lists the first eight of them and
    // ends with dots.
    QTest::newRow("5x5, und mehr \u00FCbung")
        << "Button1" << QStringLiteral(" und mehr \u00FCbung") << many(12, QStringLiteral("u n d m e h r \u00FC ..."));
    QTest::newRow("5x5, a digit") << "Button1" << QStringLiteral(" 7") << one(QStringLiteral("7"));
    QTest::newRow("5x5, cleaned text") << "Button1" << QString() << QString();
    // Blanks and line breaks have no cell, but leaving them out is not reported.
    QTest::newRow("5x5, spaces and line breaks") << "Button1" << QStringLiteral("  \nAB\n") << QString();
    QTest::newRow("6x6, digits have cells")
        << "Button11" << QStringLiteral(" 42") + uebung << many(5, QStringLiteral("\u00FC b u n g"));
    QTest::newRow("spelling") << "Button4" << uebung << many(5, QStringLiteral("\u00FC b u n g"));
    QTest::newRow("CCITT-2") << "Button12" << QStringLiteral(" \u00C4!") << many(2, QStringLiteral("\u00C4 !"));
    QTest::newRow("CCITT-2 mirrored") << "Button7" << QStringLiteral(" \u00DF") << one(QStringLiteral("\u00DF"));
    // The digits 1 and 2 have groups in CCITT-1 and the blanks are not named, so the small x is
    // the only one left.
    QTest::newRow("CCITT-1, digits have groups") << "Button13" << QStringLiteral(" 12 x") << one(QStringLiteral("x"));
    // The character codes list every character.
    QTest::newRow("ASCII listing") << "Button6" << uebung << QString();
    QTest::newRow("text to binary") << "Button9" << uebung << QString();
}

// Uses a presenter of its own instead of the fixture's recorder, because the order matters here:
// the output has to be in the pane by the time the warning appears.
void TestCodesWindow::convertersNameWhatTheySkip() {
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    AppFixture app;
    TForm1& f = *app.form1;
    app.setInput("Hallo");
    AppFixture::click(f.BitBtn4);
    QCOMPARE(f.Memo1->text(), Text("HALLO"));
    f.Memo1->setFocus();
    // The cursor goes behind "HALLO" so that the typed characters are appended to it.
    f.Memo1->moveCursor(QTextCursor::End);
    // The characters are sent one at a time, because a line break needs the Return key while an
    // umlaut has to travel as the text of an event without a known key.
    for (const QChar c : typed) {
        if (c == u'\n')
            QTest::keyClick(f.Memo1, Qt::Key_Return);
        else  // typed as a keyboard without that key types it
            QTest::sendKeyEvent(QTest::Click, f.Memo1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Taken after the typing, with each line break as CR LF. The expected outputs below are
    // computed from this text and not from the column.
    const Text pane = f.Memo1->text();
    QCOMPARE(platform::ToQString(pane),
             QStringLiteral("HALLO") + QString(typed).replace(u'\n', QStringLiteral("\r\n")));
    FIND_CHILD(platform::Button, b, f.GroupBox1, button);
    b->setEnabled(true);
    // The warning comes after the output: it sees the output pane filled.
    struct AfterOutput : platform::Presenter {
        // Must be set before the presenter is installed, since present() reads the output pane
        // through it.
        TForm1* form = nullptr;
        QStringList messages;
        std::vector<Text> outputs;
        void present(const QString& text) override {
            messages << text;
            // Keeps a copy of the output as it is at this moment, one for each message, to be
            // compared with the final one.
            outputs.push_back(form->Memo2->text());
        }
    } recorder;
    recorder.form = &f;
    // The recorder is a local object and is destroyed before the fixture, so the old presenter has
    // to be back in place before the function ends. For that reason no check that could return
    // early stands between here and the line that restores it.
    platform::Presenter* const old = platform::SetWarningPresenter(&recorder);
    f.Memo2->setText("alt");
    AppFixture::click(b);
    platform::SetWarningPresenter(old);
    // Comparing the whole list also shows that the warning came exactly once.
    QCOMPARE(recorder.messages, warning.isEmpty() ? QStringList() : QStringList{warning});
    // front() is valid here because the comparison above has already returned if there was no
    // message.
    if (!warning.isEmpty()) QCOMPARE(recorder.outputs.front(), f.Memo2->text());
    // The outputs are those of the encoders on the whole edited text.
    QCOMPARE(app.state.WorkText, pane);
    // Three of the converters are compared with their encoders. For the others the working text
    // above and the changed output below have to do.
    if (button == QStringLiteral("Button1"))
        QCOMPARE(f.Memo2->text(), lettrix::EncodePolybius5(pane, pane.size()));
    else if (button == QStringLiteral("Button4"))
        QCOMPARE(f.Memo2->text(), lettrix::SpellText(pane, pane.size()).first);
    else if (button == QStringLiteral("Button12"))
        QCOMPARE(f.Memo2->text(), lettrix::EncodeTeleprinter(pane, pane.size(), lettrix::TeleprinterCode::Ccitt2));
    // Catches a click without effect, which would leave the old text in the pane.
    QVERIFY(f.Memo2->text() != Text("alt"));
}

// Supplies main() with the QApplication that the windows need. The generated file is included
// after it because a class with Q_OBJECT that is declared in a .cpp has its meta-object code
// compiled as part of that same file.
QTEST_MAIN(TestCodesWindow)
#include "test_codes_window.moc"
