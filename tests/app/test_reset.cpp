// SPDX-License-Identifier: GPL-3.0-or-later
// "&Wiederholen" (reset) and "Eingabe löschen" after the actions a user may
// have taken: the state of every control of both windows and of the shared
// working state is compared with the state before the click, so that what
// the two actions leave alone is checked as well as what they change.
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "app_fixture.h"
#include "picture_folder.h"
#include "platform/Encoding.h"

using lettrix::Text;

namespace {

// A working directory with a picture for the placeholder and every flag
// letter, for the test's lifetime.
class FlagFolder : public PictureFolder {
public:
    // The names match what the flag window shows: "flago.bmp" for the letter o, "flag0.bmp" with
    // the digit zero for an empty cell.
    FlagFolder() {
        picture("flag0.bmp");
        for (char c = 'a'; c <= 'z'; ++c) picture(Text("flag") + c + ".bmp");
    }
};

using Snapshot = QMap<QString, QString>;

// Words instead of 0 and 1 keep the entries apart from numbers such as CleaningMode in a failure
// message.
QString Bool(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

// Every named control of both windows (its own enabled and shown state and
// its text) and the shared working state.
Snapshot Take(AppFixture& app) {
    Snapshot s;
    TForm1& f = *app.form1;
    for (QWidget* w : f.findChildren<QWidget*>()) {
        const QString n = w->objectName();
        // Without a name there is no stable key, and names starting with "qt_" belong to Qt's own
        // inner widgets.
        if (n.isEmpty() || n.startsWith(QStringLiteral("qt_"))) continue;
        // isEnabled is also false when merely a parent is disabled. This attribute is set when the
        // widget itself was disabled, so disabling a group does not alter the entries of its
        // children.
        s[n + ".enabled"] = Bool(!w->testAttribute(Qt::WA_ForceDisabled));
        // isHidden is the widget's own setting as well; isVisible would depend on whether the
        // window around it is shown.
        s[n + ".shown"] = Bool(!w->isHidden());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            s[n + ".text"] = b->text();
            if (b->isCheckable()) s[n + ".checked"] = Bool(b->isChecked());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            s[n + ".text"] = l->text();
        } else if (auto* m = qobject_cast<platform::Memo*>(w)) {
            s[n + ".text"] = platform::ToQString(m->text());
        } else if (auto* r = qobject_cast<platform::ReadOnlyMemo*>(w)) {
            s[n + ".text"] = platform::ToQString(r->text());
        } else if (auto* e = qobject_cast<platform::Edit*>(w)) {
            s[n + ".text"] = platform::ToQString(e->text());
        }
    }
    s["CleaningMode"] = QString::number(f.CleaningMode());
    // The second window is not searched like the first: what is recorded is its visibility, one
    // button, the letter labels and the picture names of the grid, the last two each joined into
    // one string.
    TForm2& g = *app.form2;
    s["Form2.shown"] = Bool(g.isVisible());
    s["Form2.BitBtn2.enabled"] = Bool(g.BitBtn2->isEnabled());
    QStringList labels;
    for (const platform::Label* l : g.LetterLabels) labels << l->text();
    s["Form2.LetterLabels"] = labels.join(u' ');
    QStringList cells;
    for (const platform::PictureCell* c : g.CodeImages) cells << QString::fromStdString(c->pictureName());
    s["Form2.CodeImages"] = cells.join(u' ');
    s["WorkText"] = platform::ToQString(app.state.WorkText);
    s["CharCount"] = QString::number(app.state.CharCount);
    s["BlockText"] = platform::ToQString(app.state.BlockText);
    s["Polybius6Text"] = platform::ToQString(app.state.Polybius6Text);
    s["GraphicMode"] = QString::number(app.state.GraphicMode);
    return s;
}

// The names carry no suffix; it is added here. A misspelt name would create a new entry in the
// expected map, which Differences then reports, so it cannot pass unnoticed.
void Enable(Snapshot& s, std::initializer_list<const char*> names, bool enabled) {
    for (const char* n : names) s[QString::fromLatin1(n) + ".enabled"] = Bool(enabled);
}
void Show(Snapshot& s, std::initializer_list<const char*> names, bool shown) {
    for (const char* n : names) s[QString::fromLatin1(n) + ".shown"] = Bool(shown);
}

// What the reset makes of a state, written out effect by effect.
Snapshot AfterReset(Snapshot s) {
    s["Form2.BitBtn2.enabled"] = Bool(true);
    // The labels count from 0 in their names and from 1 in their text: RowLabel0 shows "1" and
    // RowLabel25 shows "26".
    for (int i = 0; i < 26; ++i) s[QStringLiteral("RowLabel%1.text").arg(i)] = QString::number(i + 1);
    s["Polybius6Text"] = QString();
    // WorkText is emptied, but the grid drawn from it is not; the last test of the class follows
    // up on that.
    s["WorkText"] = QString();
    Enable(s, {"RadioGroup1", "CheckBox1"}, true);
    Enable(s, {"Button2", "Button6", "Button7", "Button9"}, false);
    Enable(s, {"Button10"}, true);
    Enable(s, {"Button11", "Button12", "Button13"}, false);
    Enable(s, {"Button16"}, true);
    Enable(s, {"Button17"}, false);
    s["Form2.shown"] = Bool(false);
    Show(s, {"Memo2", "Memo3"}, false);
    s["Memo1.text"] = s["Memo2.text"] = s["Memo3.text"] = QString();
    Enable(s, {"BitBtn4"}, true);
    Enable(s, {"BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8"}, false);
    s["BitBtn5.text"] = QStringLiteral("F\u00FCnfer-Bl\u00F6"
                                       "cke generieren");
    s["BitBtn6.text"] = QStringLiteral("Vierer-Bl\u00F6"
                                       "cke generieren");
    s["BitBtn7.text"] = QStringLiteral("Zweier-Bl\u00F6"
                                       "cke generieren");
    s["BitBtn8.text"] = QStringLiteral("Dreier-Bl\u00F6"
                                       "cke generieren");
    // Later lines win over earlier ones for the same name. Button2 is in two lists, and both
    // disable it.
    Enable(s, {"Button1", "Button2", "Button3", "Button4"}, false);
    Enable(s, {"Button5"}, true);
    Enable(s, {"Button8"}, false);
    Show(s, {"Label4", "Label5"}, false);
    s["Label1.text"] = QStringLiteral("Typ");
    Show(s, {"Label2", "Label3"}, false);
    s["Edit1.text"] = s["Edit2.text"] = QStringLiteral("0");
    Show(s, {"StaticText2"}, false);
    return s;
}

// What "Eingabe löschen" makes of a state.
Snapshot AfterClear(Snapshot s) {
    s["Form2.shown"] = Bool(false);
    s["Memo1.text"] = QString();
    Enable(s, {"Button1", "Button2", "Button3", "Button4", "Button5"}, false);
    Enable(s, {"BitBtn4", "Button9", "Button10"}, true);
    return s;
}

// The entries that differ, for a readable failure.
QString Differences(const Snapshot& actual, const Snapshot& expected) {
    QStringList out;
    // The "<missing>" default matters because QMap::value would otherwise return an empty string,
    // and an absent entry would pass for one whose expected text is empty.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (actual.value(it.key(), QStringLiteral("<missing>")) != it.value())
            out << QStringLiteral("%1: %2, expected %3").arg(it.key(), actual.value(it.key()), it.value());
    for (auto it = actual.begin(); it != actual.end(); ++it)
        if (!expected.contains(it.key())) out << QStringLiteral("%1: unexpected").arg(it.key());
    return out.join(u'\n');
}

// The actions before the reset or the clear.
using Scenario = std::function<void(AppFixture&)>;

// Mode, check box and input have to be in place before BitBtn4 runs the cleaning, since they are
// what it works from. The check box is clicked, hence toggled, so `sharpS` expects it to be
// unchecked beforehand.
void Clean(AppFixture& app, int mode, const Text& input, bool sharpS = false) {
    app.selectMode(mode);
    if (sharpS) AppFixture::click(app.form1->CheckBox1);
    app.setInput(input);
    AppFixture::click(app.form1->BitBtn4);
}

// Every enabled converter, one after the other.
void PressConverters(AppFixture& app) {
    TForm1& f = *app.form1;
    for (platform::Button* b :
         {f.Button1, f.Button11, f.Button11, f.Button4, f.Button7, f.Button12, f.Button13, f.Button6, f.Button9})
        if (b->isEnabled()) AppFixture::click(b);
}

// Every control and state item put away from where the reset leaves it.
void EverythingChanged(AppFixture& app) {
    TForm1& f = *app.form1;
    // WorkText and GraphicMode 1 are set first so that the click on BitBtn2 below fills the grid
    // with the flags for A and B; in that way the snapshot contains a grid the reset has to leave
    // alone.
    app.state.WorkText = "AB";
    app.state.GraphicMode = 1;
    app.form2->show();
    AppFixture::click(app.form2->BitBtn2);
    // Inverting the state, rather than setting one value, moves each button away from its start
    // state in whichever direction that is.
    for (auto* b : f.findChildren<platform::Button*>()) b->setEnabled(!b->isEnabled());
    f.RadioGroup1->setItemIndex(4);
    f.RadioGroup1->setEnabled(false);
    f.CheckBox1->setChecked(true);
    f.CheckBox1->setEnabled(false);
    // The type is spelled out because the list mixes different widget classes, from which the
    // compiler could not deduce a common pointer type.
    for (QWidget* w :
         std::initializer_list<QWidget*>{f.Memo2, f.Memo3, f.Label2, f.Label3, f.Label4, f.Label5, f.StaticText2})
        w->show();
    f.Label2->setCaption(QStringLiteral("zwei"));
    f.Label5->setCaption(QStringLiteral("f\u00FCnf"));
    f.Label1->setCaption(QStringLiteral("Typ: etwas"));
    f.Memo1->setText("eins\r\n");
    f.Memo2->setText("zwei");
    f.Memo3->setText("drei");
    f.Edit1->setText("17");
    f.Edit2->setText("18");
    for (auto* b : {f.BitBtn5, f.BitBtn6, f.BitBtn7, f.BitBtn8})
        b->setCaption(QStringLiteral("Bl\u00F6"
                                     "cke weg"));
    for (auto* l : f.RowLabels) l->setCaption(QStringLiteral("x"));
    f.StatusBar1->setPanelText(1, QStringLiteral("Eingabetext bereinigen"));
    // These values are not what a real run would produce, which is the point: 1234 and "AB CD"
    // must come through the reset unchanged, whereas Polybius6Text must be emptied.
    app.state.CharCount = 1234;
    app.state.BlockText = "AB CD";
    app.state.Polybius6Text = "11 12 ";
    // Changed from 1 to 3 after the grid was filled, so a reset that put the mode back to an
    // earlier value would show up.
    app.state.GraphicMode = 3;
}

struct NamedScenario {
    const char* name;
    Scenario run;
};

// Built on first use and kept, so both the data functions and the tests can refer to a scenario by
// its index in the list.
const QList<NamedScenario>& Scenarios() {
    static const QList<NamedScenario> list = {
        {"at start", [](AppFixture&) {}},
        {"cleaning mode 3 with sharp s",
         [](AppFixture& app) {
             // The literal is cut after \xDF because the "e" would otherwise be read as another
             // hex digit.
             Clean(app, 3,
                   "Stra\xDF"
                   "e 12",
                   true);
         }},
        {"cleaning, then the converters",
         [](AppFixture& app) {
             Clean(app, 1, "Hallo 42");
             PressConverters(app);
         }},
        {"cleaning, flags and Code eintragen",
         [](AppFixture& app) {
             Clean(app, 0, "abc");
             AppFixture::click(app.form1->Button2);
             AppFixture::click(app.form2->BitBtn2);
         }},
        {"Braille window open, Code eintragen unused",
         [](AppFixture& app) {
             Clean(app, 0, "xyz");
             AppFixture::click(app.form1->Button8);
         }},
        {"Morse after cleaning mode 6",
         [](AppFixture& app) {
             Clean(app, 6, "a b");
             AppFixture::click(app.form1->Button17);
         }},
        {"ENIGMA", [](AppFixture& app) { AppFixture::click(app.form1->Button16); }},
        {"cleaning and pairs of blocks",
         [](AppFixture& app) {
             Clean(app, 0, "abcdefg");
             AppFixture::click(app.form1->BitBtn7);
         }},
        {"blocks of five, twice",
         [](AppFixture& app) {
             Clean(app, 2, "Zahl 7 und mehr.");
             AppFixture::click(app.form1->BitBtn5);
             // The second click meets a block button whose state the first has already changed;
             // the click on BitBtn6 then follows on top of it.
             AppFixture::click(app.form1->BitBtn5);
             AppFixture::click(app.form1->BitBtn6);
         }},
        {"the clear, then a cleaning",
         [](AppFixture& app) {
             AppFixture::click(app.form1->BitBtn2);
             Clean(app, 4, "neu. text");
         }},
        {"every control changed", EverythingChanged},
    };
    return list;
}

}  // namespace

class TestReset : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the function with the suffix _data before the test of the same name and then
    // runs that test once for each row.
    void resetAfter_data() { scenarios(); }
    void resetAfter();
    void clearAfter_data() { scenarios(); }
    void clearAfter();
    void resetThenANewCleaningWithAnotherMode();
    void clearKeepsTheCleaningMode();
    void resetHidesTheOpenGraphicWindowAndKeepsItsGrid();

private:
    // The rows carry just the index, as an int needs no meta-type registration; the scenario's
    // name becomes the row name and appears in a failure report.
    void scenarios() {
        QTest::addColumn<int>("scenario");
        for (int i = 0; i < Scenarios().size(); ++i) QTest::newRow(Scenarios()[i].name) << i;
    }
};

void TestReset::resetAfter() {
    QFETCH(int, scenario);
    // Declared before the fixture, so the pictures exist when the application starts and are
    // removed after it has been destroyed.
    FlagFolder folder;
    AppFixture app(AppFixture::Folder::Current);
    Scenarios()[scenario].run(app);
    const Snapshot before = Take(app);
    AppFixture::click(app.form1->BitBtn1);
    // Two things are checked in this branch: that a click on the disabled button changes nothing,
    // and, once it is enabled by hand, that the reset itself has its full effect from this state
    // too.
    if (before["BitBtn1.enabled"] == Bool(false)) {
        // At start the reset is disabled: the click does nothing.
        QCOMPARE(Differences(Take(app), before), QString());
        app.form1->BitBtn1->setEnabled(true);
        AppFixture::click(app.form1->BitBtn1);
    }
    Snapshot expected = AfterReset(before);
    // The snapshot may have been taken while the button was still disabled, so its entry is set
    // explicitly.
    expected["BitBtn1.enabled"] = Bool(true);
    QCOMPARE(Differences(Take(app), expected), QString());
    QVERIFY(app.errors.messages.isEmpty());
}

void TestReset::clearAfter() {
    QFETCH(int, scenario);
    FlagFolder folder;
    AppFixture app(AppFixture::Folder::Current);
    Scenarios()[scenario].run(app);
    const Snapshot before = Take(app);
    // This comes after the snapshot, so `before` may still say "no" for the button; the line that
    // overwrites "BitBtn2.enabled" makes up for it.
    if (!app.form1->BitBtn2->isEnabled()) app.form1->BitBtn2->setEnabled(true);  // flipped above
    Snapshot expected = AfterClear(before);
    expected["BitBtn2.enabled"] = Bool(true);
    AppFixture::click(app.form1->BitBtn2);
    QCOMPARE(Differences(Take(app), expected), QString());
    QVERIFY(app.errors.messages.isEmpty());
}

void TestReset::resetThenANewCleaningWithAnotherMode() {
    FlagFolder folder;
    AppFixture app(AppFixture::Folder::Current);
    TForm1& f = *app.form1;
    Clean(app, 0, "abc");
    // Blocks of two are generated first, so the reset has the traces of a further step to undo and
    // not just those of the cleaning.
    AppFixture::click(f.BitBtn7);
    AppFixture::click(f.BitBtn1);
    QVERIFY(f.RadioGroup1->isEnabled());
    QVERIFY(!f.Button6->isEnabled() && !f.Button9->isEnabled());
    QCOMPARE(f.CleaningMode(), 0);  // the selection stays
    // Mode 6 keeps the space, so the result "D E" shows that the newly selected mode was used and
    // that nothing of "abc" was left over.
    Clean(app, 6, "d e");
    QCOMPARE(app.state.WorkText, Text("D E"));
    QCOMPARE(f.Memo1->text(), Text("D E"));
    QVERIFY(f.Button6->isEnabled() && f.Button9->isEnabled());
}

void TestReset::clearKeepsTheCleaningMode() {
    FlagFolder folder;
    AppFixture app(AppFixture::Folder::Current);
    TForm1& f = *app.form1;
    Clean(app, 3, "a b");
    // Mode 3 turns the space into a slash, which makes the mode recognisable in the result.
    QCOMPARE(app.state.WorkText, Text("A/B"));
    AppFixture::click(f.BitBtn2);
    QVERIFY(f.BitBtn4->isEnabled());
    // The cleaning locks the choice of mode and the clear does not unlock it, unlike the reset.
    QVERIFY(!f.RadioGroup1->isEnabled());
    app.setInput("c d");
    // No mode is selected before this second cleaning, so "C/D" can only come from mode 3 still
    // being in force.
    AppFixture::click(f.BitBtn4);
    QCOMPARE(app.state.WorkText, Text("C/D"));
}

void TestReset::resetHidesTheOpenGraphicWindowAndKeepsItsGrid() {
    FlagFolder folder;
    AppFixture app(AppFixture::Folder::Current);
    Clean(app, 0, "ok");
    AppFixture::click(app.form1->Button3);  // semaphore: no such pictures here
    // Switches the window from the semaphore to the flags before the grid is filled, so the
    // pictures expected further down are flags.
    AppFixture::click(app.form1->Button2);
    AppFixture::click(app.form2->BitBtn2);
    // "Code eintragen" disables its own button after use; the reset has to enable it again.
    QVERIFY(app.form2->isVisible() && !app.form2->BitBtn2->isEnabled());
    AppFixture::click(app.form1->BitBtn1);
    QVERIFY(app.form2->isHidden());
    QVERIFY(app.form2->BitBtn2->isEnabled());
    // Shown again, it keeps its grid until "Code eintragen" fills it anew
    // from the now empty WorkText.
    app.form2->show();
    // The letters of "ok", in order, one cell each.
    QCOMPARE(app.form2->CodeImages[0]->pictureName(), Text("flago.bmp"));
    QCOMPARE(app.form2->CodeImages[1]->pictureName(), Text("flagk.bmp"));
    AppFixture::click(app.form2->BitBtn2);
    QCOMPARE(app.form2->CodeImages[0]->pictureName(), Text("flag0.bmp"));
    // Still the flag mode chosen by Button2: the reset empties the text but leaves the mode, which
    // is why the refill shows the flag placeholder.
    QCOMPARE(app.state.GraphicMode, std::uint8_t(1));
}

QTEST_MAIN(TestReset)
#include "test_reset.moc"
