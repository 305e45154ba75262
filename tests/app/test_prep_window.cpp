// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: "ENIGMA - Raster 44" and the four block buttons, through
// real clicks.
#include <QtTest>

#include "app/BlockCaptions.h"
#include "app_fixture.h"

using lettrix::Text;

namespace {

// The list follows the order of RowLabels. Since list equality covers length too, a comparison
// with Multiples also fails if there are not exactly 26 row labels.
QStringList RowCaptions(const TForm1& f) {
    QStringList captions;
    for (const platform::Label* label : f.RowLabels) captions << label->text();
    return captions;
}

// Builds the 26 expected row captions, the running count at each row's end: step 1 gives "1" to
// "26", step 24 gives "24", "48" and so on to "624".
QStringList Multiples(int step) {
    QStringList captions;
    for (int r = 1; r <= 26; ++r) captions << QString::number(step * r);
    return captions;
}

// Maps the number in a button's name to the button. Everything except 5, 6 and 7 ends at BitBtn8,
// so a mistyped number is not noticed here; callers keep to 5 to 8.
platform::BitBtn* BlockButton(TForm1& f, int number) {
    switch (number) {
        case 5: return f.BitBtn5;
        case 6: return f.BitBtn6;
        case 7: return f.BitBtn7;
        default: return f.BitBtn8;
    }
}

// The button numbers do not follow the block size: 6 stands for fours, 7 for twos and 8 for
// threes. This must stay in step with BlockButton, because CaptionStates pairs the two by the same
// number.
const QString& GenerateCaption(int number) {
    switch (number) {
        case 5: return blockcaptions::kFive;
        case 6: return blockcaptions::kFour;
        case 7: return blockcaptions::kTwo;
        default: return blockcaptions::kThree;
    }
}

// The toggle state of BitBtn5, BitBtn6, BitBtn7, BitBtn8 in that order: "G"
// for the button's own generate caption, "R" for "Blöcke löschen", "?" else.
QString CaptionStates(TForm1& f) {
    QString states;
    for (int n = 5; n <= 8; ++n) {
        const QString caption = BlockButton(f, n)->caption();
        // Each button is compared with its own generate caption, so one carrying another button's
        // caption shows "?" and fails the comparison. After a five-generate the result is "RRGG".
        states += caption == GenerateCaption(n) ? u'G' : caption == blockcaptions::kRestore ? u'R' : u'?';
    }
    return states;
}

// Takes the buttons of GroupBox1 at any depth. A button also counts as disabled while a parent
// widget is disabled, as Qt's isEnabled reports it.
QStringList EnabledButtons(TForm1& f) {
    QStringList names;
    for (auto* b : f.GroupBox1->findChildren<QAbstractButton*>())
        if (b->isEnabled()) names << b->objectName();
    // Names sort as text, not by number: "Button10" to "Button17" come before "Button4". Expected
    // lists have to be written or sorted in the same way.
    names.sort();
    return names;
}

// Cleans `input` under the standard mode: the usual way to the block buttons.
void Clean(AppFixture& app, lettrix::TextView input) {
    // The click runs under whatever mode is selected at that moment, so a test that wants another
    // one selects it before calling this, as blockExamples does with mode 6.
    app.setInput(input);
    AppFixture::click(app.form1->BitBtn4);
}

// Eleven is no multiple of 5, 4, 3 or 2, so each layout ends in a short block. With single spaces
// between blocks the lengths are 13, 13, 14 and 16.
const Text kEleven = "ABCDEFGHIJK";

}  // namespace

// Each test builds its own AppFixture, and where it loops over cases one per case, so no window
// state passes from one to the next. A slot ending in _data fills the table for the slot of the
// same name, which then runs once per row.
class TestPrepWindow : public QObject {
    Q_OBJECT
private slots:
    void enigmaExamplesThroughTheButton_data();
    void enigmaExamplesThroughTheButton();
    void enigmaIgnoresModeAndSharpSOption();
    void enigmaControlEffects();
    void enigmaEmptyPaneWarns();
    void enigmaTextWithNothingToKeep();
    void enigmaPaneOf65536Characters();
    void blockExamples_data();
    void blockExamples();
    void blockControlEffects();
    void toggleSequences_data();
    void toggleSequences();
    void foreignCaptionRestores();
    void generateGroupsWholeWorkTextWhateverTheCount();
    void emptyWorkTextGivesEmptyPane();
    void layoutCountIsTheWholeLength();
    void blocksAfterEnigma();
    void blocksAfterAsciiListing();
    void resetPutsBackTheGenerateCaptions();
};

// ---- ENIGMA / Raster 44

void TestPrepWindow::enigmaExamplesThroughTheButton_data() {
    // Input is held as single bytes, with \xF6 for "ö", so the byte count of a row is also the
    // character count expected in Edit1.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("prepared");
    QTest::newRow("question") << QByteArray("Wo bist du?") << QByteArray("WOXBISTXDUXFRAQX");
    // "ch" becomes Q, a space X, each digit its word plus X, and the full stop XSTOPX. Here
    // SIEBENX meets XSTOPX, so the double X between them stays.
    QTest::newRow("digits stop") << QByteArray("Ich bin 17.") << QByteArray("IQXBINXEINSXSIEBENXXSTOPX");
    // A space adds no X when the output already ends in one: after "30" the result is NULLXUHR.
    // The colon brings its own X on both sides, hence ZWOXXDOPPELPKTX.
    QTest::newRow("time") << QByteArray("Zw\xF6lf 12:30 Uhr") << QByteArray("ZWOELFXEINSXZWOXXDOPPELPKTXDREIXNULLXUHR");
    QTest::newRow("marks") << QByteArray("Ja: nein; (gut)")
                           << QByteArray("JAXDOPPELPKTXNEINXSEMIKOLONXXKLAMXGUTXKLAMX");
    // The literal is split because a hex escape takes in every hex digit after it; unsplit, the
    // "e" would become part of \xDF.
    QTest::newRow("Gruesse") << QByteArray("Gr\xFC\xDF"
                                           "e")
                             << QByteArray("GRUESZE");
    QTest::newRow("Box 1") << QByteArray("Box 1") << QByteArray("BOXEINSX");
    QTest::newRow("BACH") << QByteArray("BACH") << QByteArray("BAQ");
    // The hyphen is dropped, yet C and H are not joined to Q as in "BACH": only letters that stand
    // side by side in the input are folded.
    QTest::newRow("C-H") << QByteArray("C-H") << QByteArray("CH");
    QTest::newRow("Hallo Welt!") << QByteArray("Hallo Welt!") << QByteArray("HALLOXWELT");
    QTest::newRow("leading space") << QByteArray(" A") << QByteArray("XA");
    QTest::newRow("line break") << QByteArray("A\r\nB") << QByteArray("AB");
    QTest::newRow("space run") << QByteArray("a   b") << QByteArray("AXB");
    QTest::newRow("C at end") << QByteArray("Bac") << QByteArray("BAC");
}

void TestPrepWindow::enigmaExamplesThroughTheButton() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, prepared);
    AppFixture app;
    TForm1& f = *app.form1;
    app.setInput(input.toStdString());
    // Errors are compared with the number present before the click, so that only those raised by
    // the preparation count.
    const auto errorsBefore = app.errors.messages.size();
    AppFixture::click(f.Button16);
    const Text expected = prepared.toStdString();
    QCOMPARE(f.Memo1->text(), expected);
    QCOMPARE(app.state.WorkText, expected);
    QCOMPARE(app.state.CharCount, expected.size());
    QCOMPARE(f.Edit1->text(), lettrix::DecimalText(input.size()));     // Grüße: 5
    QCOMPARE(f.Edit2->text(), lettrix::DecimalText(expected.size()));  // Grüße: 7
    QVERIFY(app.warnings.messages.isEmpty());
    QCOMPARE(app.errors.messages.size(), errorsBefore);
}

void TestPrepWindow::enigmaIgnoresModeAndSharpSOption() {
    AppFixture app;
    TForm1& f = *app.form1;
    app.selectMode(3);
    AppFixture::click(f.CheckBox1);
    QVERIFY(f.CheckBox1->isChecked());
    app.setInput("Stra\xDF"
                 "e 2");
    AppFixture::click(f.Button16);
    // The sharp s still becomes SZ and the digit still becomes its word, with mode 3 selected and
    // CheckBox1 ticked.
    QCOMPARE(f.Memo1->text(), Text("STRASZEXZWOX"));
}

void TestPrepWindow::enigmaControlEffects() {
    AppFixture app;
    TForm1& f = *app.form1;
    // A state that shows which controls the action touches: those it leaves
    // alone are set against their start state.
    for (QWidget* w : std::initializer_list<QWidget*>{f.Button2, f.Button3, f.Button8, f.Button17, f.BitBtn7})
        w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{f.Button5, f.Button14, f.Button15}) w->setEnabled(false);
    f.Memo2->show();
    f.Memo2->setText("alt");
    f.Memo3->setText("alt");
    f.Label2->show();
    f.Label3->show();
    // Filler values: had the click cleared or rebuilt either text, the comparisons further down
    // would show it.
    app.state.BlockText = "BLOCK";
    app.state.Polybius6Text = "11";
    app.setInput("Hallo Welt");
    AppFixture::click(f.Button16);

    QVERIFY(!f.RadioGroup1->isEnabled() && !f.CheckBox1->isEnabled());
    QCOMPARE(f.Label1->text(), QStringLiteral("Typ bereinigter Eingabetext"));
    QCOMPARE(f.Memo2->text(), Text());
    QCOMPARE(f.Memo3->text(), Text());
    QVERIFY(f.Memo2->isVisible() && f.Memo3->isHidden());  // visibility untouched
    QVERIFY(f.Label2->isHidden() && f.Label3->isHidden());
    // Button2 and Button3 were enabled beforehand and are missing here, so the click disables
    // them. Button8, Button17 and BitBtn7 keep their enabled state, and Button5, Button14 and
    // Button15 their disabled one.
    QCOMPARE(EnabledButtons(f), QStringList({"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn5", "BitBtn6", "BitBtn7",
                                             "Button1", "Button10", "Button11", "Button12", "Button13", "Button16",
                                             "Button17", "Button4", "Button6", "Button7", "Button8", "Button9"}));
    QCOMPARE(CaptionStates(f), QStringLiteral("GGGG"));
    QCOMPARE(f.StatusBar1->panelText(1), QString());
    QCOMPARE(app.state.BlockText, Text("BLOCK"));
    QCOMPARE(app.state.Polybius6Text, Text("11"));
    QCOMPARE(RowCaptions(f), Multiples(1));

    // Its own button stays enabled: a second press works on the pane as it
    // now stands.
    f.Memo1->setText(f.Memo1->text() + " 8");
    AppFixture::click(f.Button16);
    // The pane held "HALLOXWELT 8", 12 characters. The space gives X and the 8 gives AQTX (ACHT
    // with CH folded), so the result has 10 + 1 + 4 = 15.
    QCOMPARE(f.Memo1->text(), Text("HALLOXWELTXAQTX"));
    QCOMPARE(f.Edit1->text(), Text("12"));
    QCOMPARE(f.Edit2->text(), Text("15"));
}

void TestPrepWindow::enigmaEmptyPaneWarns() {
    AppFixture app;
    TForm1& f = *app.form1;
    // Old values are planted in the state and the controls, so that it shows how far the action
    // gets before the warning ends it.
    app.state.WorkText = "ALT";
    f.Label2->show();
    f.Memo2->setText("alt");
    f.Button2->setEnabled(true);
    f.Edit2->setText("42");
    app.setInput("");
    AppFixture::click(f.Button16);
    QCOMPARE(app.warnings.messages, QStringList{QStringLiteral("Die Eingabeseite darf nicht leer sein!")});
    // Steps up to the count stay done; the cleaning is enabled again.
    QVERIFY(!f.RadioGroup1->isEnabled() && !f.CheckBox1->isEnabled());
    QVERIFY(f.BitBtn1->isEnabled() && f.BitBtn4->isEnabled() && f.Button16->isEnabled());
    QCOMPARE(f.Label1->text(), QStringLiteral("Typ bereinigter Eingabetext"));
    QCOMPARE(f.Memo2->text(), Text());
    QCOMPARE(f.Edit1->text(), Text("0"));
    QCOMPARE(app.state.CharCount, std::size_t(0));
    // Nothing after the warning: WorkText, Edit2 and the other controls stay.
    QCOMPARE(app.state.WorkText, Text("ALT"));
    QCOMPARE(f.Edit2->text(), Text("42"));
    QVERIFY(f.Label2->isVisible());
    QVERIFY(f.Button2->isEnabled());
    QVERIFY(!f.Button1->isEnabled() && !f.BitBtn5->isEnabled() && !f.BitBtn6->isEnabled());
    // The user types a text and tries again.
    app.setInput("ck");
    AppFixture::click(f.Button16);
    // "ck" folds to Q just as "ch" does. The warning count below stays at 1, since this second
    // press succeeds.
    QCOMPARE(f.Memo1->text(), Text("Q"));
    QCOMPARE(app.warnings.messages.size(), 1);
}

void TestPrepWindow::enigmaTextWithNothingToKeep() {
    AppFixture app;
    TForm1& f = *app.form1;
    // Six characters, carriage return and line feed counted singly. The pane is not empty, so no
    // warning comes, although nothing survives; the follow-up buttons are enabled even for the
    // empty result.
    app.setInput("!-\r\n\"/");
    AppFixture::click(f.Button16);
    QVERIFY(app.warnings.messages.isEmpty());
    QCOMPARE(f.Memo1->text(), Text());
    QCOMPARE(app.state.WorkText, Text());
    QCOMPARE(app.state.CharCount, std::size_t(0));
    QCOMPARE(f.Edit1->text(), Text("6"));
    QCOMPARE(f.Edit2->text(), Text("0"));
    QVERIFY(f.BitBtn5->isEnabled() && f.BitBtn6->isEnabled() && f.Button1->isEnabled());
}

void TestPrepWindow::enigmaPaneOf65536Characters() {
    AppFixture app;
    TForm1& f = *app.form1;
    Text pane;
    // 16,384 repeats make 65,536 characters, one more than a 16-bit count can hold. Each "ab c"
    // becomes "ABXC", so the length stays the same, and at the seams "c" meets "a", which folds to
    // nothing.
    for (int i = 0; i < 65536 / 4; ++i) pane += "ab c";
    app.setInput(pane);
    AppFixture::click(f.Button16);
    QVERIFY(app.warnings.messages.isEmpty());
    QCOMPARE(f.Edit1->text(), Text("65536"));
    Text expected;
    for (int i = 0; i < 65536 / 4; ++i) expected += "ABXC";
    QCOMPARE(app.state.WorkText, expected);
    QCOMPARE(f.Memo1->text(), expected);
    QCOMPARE(f.Edit2->text(), Text("65536"));
}

// ---- Block buttons

void TestPrepWindow::blockExamples_data() {
    // The button column uses BlockButton's numbers. The row step is 25 for fives, twos and threes
    // but 24 for fours. Rows whose length is a full multiple, such as ten letters in fives, check
    // that no space trails the last block.
    QTest::addColumn<QByteArray>("workText");
    QTest::addColumn<int>("button");
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<int>("rowStep");
    QTest::newRow("A-K fives") << QByteArray("ABCDEFGHIJK") << 5 << QByteArray("ABCDE FGHIJ K") << 25;
    QTest::newRow("A-J fives") << QByteArray("ABCDEFGHIJ") << 5 << QByteArray("ABCDE FGHIJ") << 25;
    QTest::newRow("A-E fives") << QByteArray("ABCDE") << 5 << QByteArray("ABCDE") << 25;
    QTest::newRow("A-I fours") << QByteArray("ABCDEFGHI") << 6 << QByteArray("ABCD EFGH I") << 24;
    QTest::newRow("A-D fours") << QByteArray("ABCD") << 6 << QByteArray("ABCD") << 24;
    QTest::newRow("A-G twos") << QByteArray("ABCDEFG") << 7 << QByteArray("AB CD EF G") << 25;
    QTest::newRow("A twos") << QByteArray("A") << 7 << QByteArray("A") << 25;
    QTest::newRow("A-G threes") << QByteArray("ABCDEFG") << 8 << QByteArray("ABC DEF G") << 25;
    // Spaces and line-break bytes that a cleaning mode keeps count as well.
    QTest::newRow("spaces twos") << QByteArray("A B") << 7 << QByteArray("A  B") << 25;
}

void TestPrepWindow::blockExamples() {
    QFETCH(QByteArray, workText);
    QFETCH(int, button);
    QFETCH(QByteArray, layout);
    QFETCH(int, rowStep);
    AppFixture app;
    TForm1& f = *app.form1;
    const Text work = workText.toStdString();
    if (work.find(' ') != Text::npos) app.selectMode(6);  // keeps the spaces
    Clean(app, work);
    // Mode 6 leaves the block buttons disabled: this one is enabled by hand.
    BlockButton(f, button)->setEnabled(true);
    QCOMPARE(app.state.WorkText, work);
    QCOMPARE(app.state.CharCount, work.size());
    const Text edit1 = f.Edit1->text();
    const Text edit2 = f.Edit2->text();

    AppFixture::click(BlockButton(f, button));
    const Text expected = layout.toStdString();
    QCOMPARE(f.Memo1->text(), expected);
    QCOMPARE(app.state.BlockText, expected);
    // After a generate the count includes the spaces between blocks: "ABCDE FGHIJ K" gives 13 for
    // 11 letters, while Edit1 and Edit2 go on showing the earlier counts.
    QCOMPARE(app.state.CharCount, expected.size());
    QCOMPARE(app.state.WorkText, work);
    QCOMPARE(RowCaptions(f), Multiples(rowStep));
    QCOMPARE(f.Edit1->text(), edit1);  // the counts on show stay
    QCOMPARE(f.Edit2->text(), edit2);

    // The same button restores: WorkText and the row numbers come back, the
    // count and the layout stay as the generate left them.
    AppFixture::click(BlockButton(f, button));
    QCOMPARE(f.Memo1->text(), work);
    QCOMPARE(RowCaptions(f), Multiples(1));
    QCOMPARE(app.state.CharCount, expected.size());
    QCOMPARE(app.state.BlockText, expected);
    QCOMPARE(CaptionStates(f), QStringLiteral("GGGG"));
    QVERIFY(app.warnings.messages.isEmpty());
}

void TestPrepWindow::blockControlEffects() {
    for (int button = 5; button <= 8; ++button) {
        for (bool generate : {true, false}) {
            AppFixture app;
            TForm1& f = *app.form1;
            Clean(app, kEleven);
            // The caption alone decides what a click does, so setting it reaches the restore path
            // without a generate first. BlockText therefore plays no part in the restore cases.
            if (!generate) BlockButton(f, button)->setCaption(blockcaptions::kRestore);
            // Set against what the click does.
            f.Label2->show();
            f.Label3->show();
            f.Memo2->show();
            f.Memo2->setText("alt");
            f.Memo3->setText("alt");
            f.Button1->setEnabled(false);
            f.Button2->setEnabled(false);
            f.Button3->setEnabled(true);
            f.Button4->setEnabled(false);
            f.Button8->setEnabled(false);
            // Taken after the settings above, so that the expected list is this one plus Button1,
            // Button2 and Button4 and minus Button3. The three added buttons must be disabled by
            // then, or their names would appear twice. Button8 stays disabled.
            const QStringList before = EnabledButtons(f);
            AppFixture::click(BlockButton(f, button));
            const QString context = QStringLiteral("BitBtn%1 %2").arg(button).arg(generate ? "generate" : "restore");
            QVERIFY2(f.Label2->isHidden() && f.Label3->isHidden(), qPrintable(context));
            QVERIFY2(f.Memo2->text().empty() && f.Memo3->text().empty(), qPrintable(context));
            QVERIFY2(f.Memo2->isVisible() && f.Memo3->isHidden(), qPrintable(context));
            QStringList expected = before;
            expected << "Button1"
                     << "Button2"
                     << "Button4";
            expected.removeAll("Button3");
            expected.sort();
            QCOMPARE(EnabledButtons(f), expected);
            QCOMPARE(f.Memo1->text(), generate ? app.state.BlockText : kEleven);
        }
    }
}

// Scripted toggle sequences after cleaning the eleven letters A to K. Each
// step presses one block button and states what the window shows after it.
namespace {

// Only the button is input; the other fields are expectations after the click. A step builds on
// the state left by those before it, so steps cannot be reordered or removed singly.
struct ToggleStep {
    int button;
    const char* pane;    // "W" for WorkText, else the layout
    const char* states;  // BitBtn5..BitBtn8, as CaptionStates
    int rowStep;
    // A restore leaves the length of the last layout here: after twos it stays 16 although the
    // pane is back to eleven letters.
    int count;  // CharCount afterwards
};

const Text kL5 = "ABCDE FGHIJ K";
const Text kL4 = "ABCD EFGH IJK";
const Text kL3 = "ABC DEF GHI JK";
const Text kL2 = "AB CD EF GH IJ K";

// The captions follow one pattern: generating with BitBtn5 or BitBtn6 turns only those two to
// restore, generating with BitBtn7 or BitBtn8 turns all four. Restoring with BitBtn5 resets only
// the first two, restoring with any other button resets all four. The list is built once, on the
// first call.
const std::vector<std::vector<ToggleStep>>& ToggleSequences() {
    static const std::vector<std::vector<ToggleStep>> sequences = {
        // A five-generate leaves BitBtn7 and BitBtn8 on their generate
        // captions: the two-button builds its own layout from WorkText.
        {{5, "L5", "RRGG", 25, 13},
         {7, "L2", "RRRR", 25, 16},
         {5, "W", "GGRR", 1, 16},  // restore by five: 7 and 8 keep "Blöcke löschen"
         {8, "W", "GGGG", 1, 16},  // restores again, all four captions back
         {8, "L3", "RRRR", 25, 14},
         {6, "W", "GGGG", 1, 14}},
        // Four-generate, then three builds its own; two restores everything.
        {{6, "L4", "RRGG", 24, 13},
         {8, "L3", "RRRR", 25, 14},
         {7, "W", "GGGG", 1, 14},
         {6, "L4", "RRGG", 24, 13},
         {6, "W", "GGGG", 1, 13},
         {5, "L5", "RRGG", 25, 13},
         {6, "W", "GGGG", 1, 13}},
        // After a two- or three-generate any button restores.
        {{7, "L2", "RRRR", 25, 16},
         {6, "W", "GGGG", 1, 16},
         {8, "L3", "RRRR", 25, 14},
         {5, "W", "GGRR", 1, 14},
         {7, "W", "GGGG", 1, 14},
         {7, "L2", "RRRR", 25, 16},
         {8, "W", "GGGG", 1, 16},
         {5, "L5", "RRGG", 25, 13},
         {5, "W", "GGGG", 1, 13}},
        // Two restores in a row by BitBtn7 and BitBtn8 after five restored.
        {{8, "L3", "RRRR", 25, 14},
         {5, "W", "GGRR", 1, 14},
         {7, "W", "GGGG", 1, 14},
         {7, "L2", "RRRR", 25, 16},
         {7, "W", "GGGG", 1, 16}},
    };
    return sequences;
}

// An unknown key falls through to the layout in twos, so a new layout needs its own line here
// before a step may name it.
Text PaneOf(const char* key) {
    const QByteArray k(key);
    if (k == "W") return kEleven;
    if (k == "L5") return kL5;
    if (k == "L4") return kL4;
    if (k == "L3") return kL3;
    return kL2;
}

}  // namespace

void TestPrepWindow::toggleSequences_data() {
    QTest::addColumn<int>("sequence");
    // Only the index goes through the data table; the test looks the script up again by it.
    // Further sequences are picked up without a change here.
    for (int s = 0; s < static_cast<int>(ToggleSequences().size()); ++s) QTest::addRow("sequence %d", s) << s;
}

void TestPrepWindow::toggleSequences() {
    QFETCH(int, sequence);
    AppFixture app;
    TForm1& f = *app.form1;
    Clean(app, kEleven);
    int stepNo = 0;
    // All steps run on the same window, since the captions left by one press decide what the next
    // one does.
    for (const ToggleStep& step : ToggleSequences()[static_cast<std::size_t>(sequence)]) {
        ++stepNo;
        const QString context = QStringLiteral("step %1: BitBtn%2").arg(stepNo).arg(step.button);
        // A click on a disabled button would do nothing, and the step would then fail on its pane
        // or captions instead of on the real cause.
        QVERIFY2(BlockButton(f, step.button)->isEnabled(), qPrintable(context));
        AppFixture::click(BlockButton(f, step.button));
        QVERIFY2(f.Memo1->text() == PaneOf(step.pane),
                 qPrintable(context + QStringLiteral(" pane ") + QString::fromLatin1(f.Memo1->text().c_str())));
        QVERIFY2(CaptionStates(f) == QLatin1String(step.states),
                 qPrintable(context + QStringLiteral(" captions ") + CaptionStates(f)));
        QVERIFY2(RowCaptions(f) == Multiples(step.rowStep), qPrintable(context + QStringLiteral(" rows")));
        QVERIFY2(app.state.CharCount == static_cast<std::size_t>(step.count),
                 qPrintable(context + QStringLiteral(" count %1").arg(app.state.CharCount)));
        // WorkText must outlast each layout and restore, because it is the source of both.
        QCOMPARE(app.state.WorkText, kEleven);
    }
}

void TestPrepWindow::foreignCaptionRestores() {
    AppFixture app;
    TForm1& f = *app.form1;
    Clean(app, kEleven);
    f.BitBtn5->setCaption(QStringLiteral("f\u00FCnfer-Bl\u00F6"
                                         "cke generieren"));  // case differs
    // The caption is compared exactly, so one that differs only in case counts as not being the
    // generate caption and the click restores. The empty BlockText below shows that no layout was
    // built.
    AppFixture::click(f.BitBtn5);
    QCOMPARE(f.Memo1->text(), kEleven);
    QCOMPARE(RowCaptions(f), Multiples(1));
    QCOMPARE(CaptionStates(f), QStringLiteral("GGGG"));
    QCOMPARE(app.state.CharCount, std::size_t(11));
    QVERIFY(app.state.BlockText.empty());
}

void TestPrepWindow::generateGroupsWholeWorkTextWhateverTheCount() {
    // Counts of zero, below, above and far above the eleven letters. If the grouping went by the
    // count, 3 would give just "AB C"; it goes by WorkText itself.
    for (std::size_t stale : {std::size_t(0), std::size_t(3), std::size_t(500), std::size_t(65535)}) {
        AppFixture app;
        TForm1& f = *app.form1;
        Clean(app, kEleven);
        app.state.CharCount = stale;  // as another action may leave it
        AppFixture::click(f.BitBtn7);
        QCOMPARE(f.Memo1->text(), kL2);
        QCOMPARE(app.state.CharCount, std::size_t(16));
    }
}

void TestPrepWindow::emptyWorkTextGivesEmptyPane() {
    AppFixture app;
    TForm1& f = *app.form1;
    Clean(app, "!?");  // cleaning removes everything, the block buttons stay enabled
    QVERIFY(app.state.WorkText.empty());
    QVERIFY(f.BitBtn5->isEnabled());
    // A count other than zero, so that the 0 expected below must come from the generate.
    app.state.CharCount = 7;
    AppFixture::click(f.BitBtn5);
    QCOMPARE(f.Memo1->text(), Text());
    QCOMPARE(app.state.BlockText, Text());
    QCOMPARE(app.state.CharCount, std::size_t(0));
    // The row numbers switch to the layout's step even when there is nothing to lay out, and the
    // second click switches them back.
    QCOMPARE(RowCaptions(f), Multiples(25));
    AppFixture::click(f.BitBtn5);
    QCOMPARE(f.Memo1->text(), Text());
    QCOMPARE(RowCaptions(f), Multiples(1));
}

void TestPrepWindow::layoutCountIsTheWholeLength() {
    AppFixture app;
    TForm1& f = *app.form1;
    Clean(app, Text(60000, 'A'));
    AppFixture::click(f.BitBtn7);  // 60,000 + 29,999 characters
    // 89,999 lies beyond 16 bits; a count cut to that size would show 24,463. The 60,000 letters
    // make 30,000 pairs with 29,999 spaces between them.
    QCOMPARE(f.Memo1->text().size(), std::size_t(89999));
    QCOMPARE(app.state.CharCount, std::size_t(89999));
    AppFixture::click(f.BitBtn7);
    QCOMPARE(f.Memo1->text(), Text(60000, 'A'));
}

void TestPrepWindow::blocksAfterEnigma() {
    AppFixture app;
    TForm1& f = *app.form1;
    app.setInput("Wo bist du?");
    AppFixture::click(f.Button16);
    const Text work = "WOXBISTXDUXFRAQX";
    QCOMPARE(app.state.WorkText, work);
    QVERIFY(!f.BitBtn7->isEnabled() && !f.BitBtn8->isEnabled());
    AppFixture::click(f.BitBtn7);  // disabled: nothing happens
    QCOMPARE(f.Memo1->text(), work);

    AppFixture::click(f.BitBtn5);
    QCOMPARE(f.Memo1->text(), Text("WOXBI STXDU XFRAQ X"));
    QCOMPARE(app.state.CharCount, std::size_t(19));
    // Edit2 keeps the 16 letters of the preparation, while CharCount has moved on to 19 with the
    // three block spaces.
    QCOMPARE(f.Edit2->text(), Text("16"));
    QCOMPARE(CaptionStates(f), QStringLiteral("RRGG"));
    AppFixture::click(f.BitBtn6);  // restores
    QCOMPARE(f.Memo1->text(), work);
    QCOMPARE(CaptionStates(f), QStringLiteral("GGGG"));
    AppFixture::click(f.BitBtn6);
    QCOMPARE(f.Memo1->text(), Text("WOXB ISTX DUXF RAQX"));
    QCOMPARE(RowCaptions(f), Multiples(24));  // 24 ... 624
    QCOMPARE(f.RowLabels[25]->text(), QStringLiteral("624"));

    // ENIGMA again while the layout is shown works on the pane as it stands:
    // the block spaces become X. The block captions stay as they were.
    AppFixture::click(f.Button16);
    // The pane was "WOXB ISTX DUXF RAQX". The first and third spaces become X; the second follows
    // an X already there and adds none, so 19 characters shrink to 18.
    QCOMPARE(f.Memo1->text(), Text("WOXBXISTXDUXFXRAQX"));
    QCOMPARE(CaptionStates(f), QStringLiteral("RRGG"));
    AppFixture::click(f.BitBtn5);  // restores to the new WorkText
    QCOMPARE(f.Memo1->text(), Text("WOXBXISTXDUXFXRAQX"));
    QCOMPARE(RowCaptions(f), Multiples(1));
}

void TestPrepWindow::blocksAfterAsciiListing() {
    AppFixture app;
    TForm1& f = *app.form1;
    Clean(app, kEleven);
    // The ASCII listing disables the five- and four-block buttons.
    f.BitBtn5->setEnabled(false);
    f.BitBtn6->setEnabled(false);
    AppFixture::click(f.BitBtn7);
    QCOMPARE(f.Memo1->text(), kL2);
    // A click on BitBtn7 or BitBtn8 enables BitBtn5 again but leaves BitBtn6 as it was. BitBtn5 is
    // disabled once more below, to see the same from a restore.
    QVERIFY(f.BitBtn5->isEnabled() && !f.BitBtn6->isEnabled());
    f.BitBtn5->setEnabled(false);
    AppFixture::click(f.BitBtn8);  // restores
    QCOMPARE(f.Memo1->text(), kEleven);
    QVERIFY(f.BitBtn5->isEnabled() && !f.BitBtn6->isEnabled());
    QCOMPARE(CaptionStates(f), QStringLiteral("GGGG"));
}

void TestPrepWindow::resetPutsBackTheGenerateCaptions() {
    AppFixture app;
    TForm1& f = *app.form1;
    Clean(app, kEleven);
    AppFixture::click(f.BitBtn8);
    QCOMPARE(CaptionStates(f), QStringLiteral("RRRR"));
    AppFixture::click(f.BitBtn1);
    QCOMPARE(CaptionStates(f), QStringLiteral("GGGG"));
    QCOMPARE(RowCaptions(f), Multiples(1));
    QCOMPARE(app.state.BlockText, kL3);  // the reset leaves the layout and the count
    QCOMPARE(app.state.CharCount, std::size_t(14));
    Clean(app, "abcdefg");
    // With the caption back on generate this click lays out the new text. Had "Blöcke löschen"
    // remained, the pane would show "ABCDEFG" without spaces.
    AppFixture::click(f.BitBtn8);
    QCOMPARE(f.Memo1->text(), Text("ABC DEF G"));
}

// Supplies main with the QApplication that the widgets need and runs the test slots. The moc file
// has to be included below because the Q_OBJECT class is declared in a source file, not in a
// header.
QTEST_MAIN(TestPrepWindow)
#include "test_prep_window.moc"
