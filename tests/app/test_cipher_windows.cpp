// SPDX-License-Identifier: GPL-3.0-or-later
// The "Chiffren" menu: the Enigma window driven by typed and clicked keys,
// and the dialog of ADFGX, ADFGVX, Caesar and Vigenère, through real input.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMultiMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "app_fixture.h"
#include "ciphers/CipherDialog.h"
#include "ciphers/EnigmaWindow.h"
#include "core/ciphers/enigma_machine.h"
#include "core/messages.h"
#include "platform/Contrast.h"
#include "platform/Encoding.h"
#include "platform/FocusRing.h"

using lettrix::Text;

namespace {

QByteArray B(const Text& text) { return QByteArray::fromStdString(text); }

// The window through its menu entry; nullptr when the entry or the window is
// missing (the test checks).
EnigmaWindow* OpenEnigma(TForm1& f) {
    auto* action = f.findChild<QAction*>(QStringLiteral("ActionEnigma"));
    if (action == nullptr) return nullptr;
    action->trigger();
    EnigmaWindow* w = f.Enigma;
    if (w == nullptr || !w->isVisible()) return nullptr;
    w->activateWindow();
    return w;
}

CipherDialog* OpenCiphers(TForm1& f) {
    auto* action = f.findChild<QAction*>(QStringLiteral("ActionCiphers"));
    if (action == nullptr) return nullptr;
    action->trigger();
    auto* d = f.findChild<CipherDialog*>();
    return d != nullptr && d->isVisible() ? d : nullptr;
}

// Opens the window into `name` (a reference), failing the test when it does
// not open. (A declared name takes no parentheses.)
// NOLINTBEGIN(bugprone-macro-parentheses)
#define OPEN_ENIGMA(name, form1)                                              \
    EnigmaWindow* const name##Window = OpenEnigma(form1);                     \
    QVERIFY2(name##Window != nullptr, "ActionEnigma opens no ENIGMA window"); \
    EnigmaWindow& name = *name##Window
// NOLINTEND(bugprone-macro-parentheses)

QString WindowLetters(EnigmaWindow& w) {
    QString s;
    for (QLabel* l : w.Windows)
        if (l->isVisible()) s += l->text();
    return s;
}

void SetText(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The mnemonics (the letters after "&") of the labels and buttons shown in
// `root`, with where each was found; a label's must lead to a field.
QMultiMap<QChar, QString> Mnemonics(QWidget* root) {
    QMultiMap<QChar, QString> found;
    auto add = [&](const QString& text, QWidget* w) {
        for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
             i = text.indexOf(QLatin1Char('&'), i + 2))
            if (text[i + 1] != QLatin1Char('&'))
                found.insert(text[i + 1].toLower(), text + QStringLiteral(" ") + w->metaObject()->className());
    };
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisibleTo(root) && l->text().contains(QLatin1Char('&'))) {
            if (l->buddy() == nullptr) found.insert(QLatin1Char('?'), l->text() + QStringLiteral(" has no field"));
            add(l->text(), l);
        }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(root)) add(b->text(), b);
    return found;
}

// Fails naming the clashes when two controls share a mnemonic.
bool UniqueMnemonics(QWidget* root, QString& clashes) {
    const QMultiMap<QChar, QString> found = Mnemonics(root);
    for (const QChar key : found.uniqueKeys())
        if (found.count(key) > 1 || key == QLatin1Char('?'))
            clashes += QStringList(found.values(key)).join(QStringLiteral(" / ")) + QStringLiteral("; ");
    return clashes.isEmpty();
}

}  // namespace

class TestCipherWindows : public QObject {
    Q_OBJECT
private slots:
    void typedKeysLightLampsAndStepTheRotors();
    void settingsChangeTheMachine();
    void badKeysAreRefused();
    void encipheredTextGoesToTheFirstOutput();
    void dailyKeyIsAValidKey();
    void dialogRunsEachCipherBothWays();
    void mnemonicsAreUnique();
    void enigmaOpensCentredWithItsFocusShownAndClosesWithEscape();
    void lampLettersStandOut();
};

void TestCipherWindows::typedKeysLightLampsAndStepTheRotors() {
    AppFixture app;
    OPEN_ENIGMA(w, *app.form1);
    QCOMPARE(WindowLetters(w), QStringLiteral("AAA"));
    // Default machine: AAAAA lights B D Z G O; the fast rotor steps first.
    const QString lamps = QStringLiteral("BDZGO");
    // The open window's keyboard takes the typing, not its first field.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.Keyboard);
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(w.windowHandle(), Qt::Key_A);
        QCOMPARE(w.litLamp(), lamps[i].unicode() - 'A');
        QCOMPARE(w.Lamps[static_cast<std::size_t>(w.litLamp())]->styleSheet().contains(QStringLiteral("#ffd84a")),
                 true);
        QCOMPARE(WindowLetters(w), QStringLiteral("AA") + QChar('A' + i + 1));
        // A screen reader hears which lamp is lit.
        QCOMPARE(w.Lamps[static_cast<std::size_t>(w.litLamp())]->accessibleName(),
                 QStringLiteral("Lampe %1 leuchtet").arg(lamps[i]));
    }
    QCOMPARE(w.Lamps['B' - 'A']->accessibleName(), QStringLiteral("Lampe B"));
    // A click on a key is a key press; small letters as capitals.
    w.Start->setFocus();
    AppFixture::click(w.Keys['A' - 'A']);
    QCOMPARE(QApplication::focusWidget(), w.Keyboard);
    QTest::keyClick(&w, Qt::Key_A, Qt::NoModifier);
    QCOMPARE(w.Lit->text(), QStringLiteral("BDZGO WC"));
    QCOMPARE(w.Typed->text(), QStringLiteral("AAAAA AA"));
    // Only one lamp burns.
    int lit = 0;
    for (QLabel* lamp : w.Lamps) lit += lamp->styleSheet().contains(QStringLiteral("#ffd84a")) ? 1 : 0;
    QCOMPARE(lit, 1);
    // Digits and control keys press nothing.
    QTest::keyClick(&w, Qt::Key_1);
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w.Typed->text(), QStringLiteral("AAAAA AA"));
    // Back to the start position.
    AppFixture::click(w.ResetButton);
    QCOMPARE(WindowLetters(w), QStringLiteral("AAA"));
    QCOMPARE(w.Lit->text(), QString());
}

void TestCipherWindows::settingsChangeTheMachine() {
    AppFixture app;
    OPEN_ENIGMA(w, *app.form1);
    // The double step in the windows: A D U, then ADV, AEW, BFX.
    SetText(w.Start, QStringLiteral("ADU"));
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&w, Qt::Key_Q);
        seen << WindowLetters(w);
    }
    QCOMPARE(seen, (QStringList{QStringLiteral("ADV"), QStringLiteral("AEW"), QStringLiteral("BFX")}));
    // The 1930 example: reflector A, II I III, rings 24 13 22, plugs, start ABL.
    w.Reflector->setCurrentIndex(w.Reflector->findText(QStringLiteral("A")));
    w.Rotors[1]->setCurrentIndex(w.Rotors[1]->findText(QStringLiteral("II")));
    w.Rotors[2]->setCurrentIndex(w.Rotors[2]->findText(QStringLiteral("I")));
    SetText(w.Rings, QStringLiteral("24,13,22"));
    SetText(w.Plugs, QStringLiteral("am fi nv ps tu wz"));
    SetText(w.Start, QStringLiteral("abl"));
    QTest::keyClicks(&w, QStringLiteral("gcdseahugw"));
    QCOMPARE(w.Lit->text(), QStringLiteral("FEIND LIQEI"));
    // The M4 shows its fourth rotor and thin reflectors; what fits the new
    // model stays: the rotors, the rings and start letters right of the
    // Greek rotor, the plugs.
    w.Model->setCurrentIndex(2);
    QVERIFY(w.Rotors[0]->isVisible());
    QCOMPARE(w.Reflector->itemText(0), QStringLiteral("B d\u00FCnn"));
    QCOMPARE((QStringList{w.Rotors[1]->currentText(), w.Rotors[2]->currentText(), w.Rotors[3]->currentText()}),
             (QStringList{QStringLiteral("II"), QStringLiteral("I"), QStringLiteral("III")}));
    QCOMPARE(w.Rings->text(), QStringLiteral("01,24,13,22"));
    QCOMPARE(w.Start->text(), QStringLiteral("AABL"));
    QCOMPARE(w.Plugs->text(), QStringLiteral("AM FI NV PS TU WZ"));
    // And back: the Greek rotor's settings go.
    w.Model->setCurrentIndex(0);
    QCOMPARE(w.Rings->text(), QStringLiteral("24,13,22"));
    QCOMPARE(w.Start->text(), QStringLiteral("ABL"));
    QCOMPARE(w.Plugs->text(), QStringLiteral("AM FI NV PS TU WZ"));
    w.showKey(lettrix::DefaultEnigmaKey(lettrix::EnigmaModel::M4));
    QCOMPARE(WindowLetters(w), QStringLiteral("AAAA"));
    QTest::keyClicks(&w, QStringLiteral("AAAAA"));
    QCOMPARE(w.Lit->text(), QStringLiteral("BDZGO"));  // Beta at A with thin B is the three-rotor machine
    // Every control has a name for a screen reader.
    for (QWidget* child : w.findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus || qobject_cast<QPushButton*>(child) != nullptr)
            QVERIFY2(!child->accessibleName().isEmpty(), qPrintable(child->metaObject()->className()));
}

void TestCipherWindows::badKeysAreRefused() {
    AppFixture app;
    OPEN_ENIGMA(w, *app.form1);
    struct Case {
        QLineEdit* edit;
        QString text;
        QString reason;
    };
    const Case cases[] = {
        {w.Plugs, QStringLiteral("AB AC"), QStringLiteral("Buchstabe A ist zweimal gesteckt.")},
        {w.Rings, QStringLiteral("1,27,1"), QStringLiteral("Ringstellung \"27\"")},
        {w.Start, QStringLiteral("AA"), QStringLiteral("3 Grundstellungen")},
        {w.Plugs, QStringLiteral("AAA"), QStringLiteral("Steckerpaar \"AAA\" ist kein Paar aus zwei Buchstaben.")},
        {w.Rings, QStringLiteral("01,,01"), QStringLiteral("ist ein Eintrag leer")},
    };
    for (const Case& c : cases) {
        const QString old = c.edit->text();
        SetText(c.edit, c.text);
        QVERIFY2(w.Problem->text().contains(c.reason), qPrintable(w.Problem->text()));
        QVERIFY(!w.Keys[0]->isEnabled());
        QVERIFY(!w.EncipherButton->isEnabled());
        QTest::keyClick(&w, Qt::Key_A);
        QCOMPARE(w.litLamp(), -1);
        SetText(c.edit, old);
        QCOMPARE(w.Problem->text(), QString());
        QVERIFY(w.EncipherButton->isEnabled());
    }
    w.Rotors[3]->setCurrentIndex(w.Rotors[3]->findText(QStringLiteral("I")));
    QVERIFY(w.Problem->text().contains(QStringLiteral("Walze I ist zweimal")));
}

void TestCipherWindows::encipheredTextGoesToTheFirstOutput() {
    AppFixture app;
    TForm1& f = *app.form1;
    OPEN_ENIGMA(w, f);
    AppFixture::click(w.EncipherButton);
    QCOMPARE(app.warnings.messages.size(), 1);  // nothing to encipher
    app.setInput("Feind liegt bei Punkt 5!");
    QTest::keyClicks(&w, QStringLiteral("XYZ"));  // typing does not move the start
    AppFixture::click(w.EncipherButton);
    lettrix::EnigmaMachine machine{lettrix::EnigmaKey{}};
    Text expected;
    machine.Encipher("FEINDLIEGTBEIPUNKT", expected, 5);
    QCOMPARE(B(f.Memo2->text()), B(expected));
    QVERIFY(f.Memo2->isVisible());
    QCOMPARE(B(f.Edit2->text()), QByteArray("21"));
    // A short heading over the pane; the whole key in the window.
    QCOMPARE(f.Label1->caption(), QStringLiteral("Enigma I verschl\u00FCsselt"));
    QCOMPARE(w.UsedKey->text(),
             QStringLiteral("Enigma I, UKW B, Walzen I II III, Ringe 01,01,01, Grundstellung AAA, Steckerbrett leer"));
    // "5" and "!" are named.
    QCOMPARE(app.warnings.messages.size(), 2);
    QVERIFY(app.warnings.messages.last().startsWith(QStringLiteral("2 Zeichen")));
    // The cipher text goes on from the input pane, as the working text;
    // enciphered again with the same key it gives the message back.
    FIND_CHILD(QAction, outputToInput, &f, QStringLiteral("ActionOutputToInput"));
    outputToInput->trigger();
    QCOMPARE(B(f.Memo1->text()), B(expected));
    QCOMPARE(B(app.state.WorkText), B(expected));
    AppFixture::click(w.EncipherButton);
    QCOMPARE(B(f.Memo2->text()), QByteArray("FEIND LIEGT BEIPU NKT"));
    // Without a letter the skipped characters are named, then the warning;
    // the output stays.
    app.setInput("1918!");
    AppFixture::click(w.EncipherButton);
    QCOMPARE(B(f.Memo2->text()), QByteArray("FEIND LIEGT BEIPU NKT"));
    QVERIFY(app.warnings.messages.at(app.warnings.messages.size() - 2).startsWith(QStringLiteral("5 Zeichen")));
    QCOMPARE(app.warnings.messages.last(), platform::ToQString(lettrix::messages::kNothingToEncipher));
}

void TestCipherWindows::dailyKeyIsAValidKey() {
    AppFixture app;
    OPEN_ENIGMA(w, *app.form1);
    for (int model = 0; model < 3; ++model) {
        w.Model->setCurrentIndex(model);
        for (int i = 0; i < 5; ++i) {
            AppFixture::click(w.DailyKeyButton);
            lettrix::EnigmaKey key;
            QVERIFY(w.readKey(key));
            QCOMPARE(static_cast<int>(key.model), model);
            QCOMPARE(lettrix::EnigmaPlugText(key.plugs).size(), std::size_t(29));  // ten pairs
            QCOMPARE(w.Problem->text(), QString());
        }
    }
}

void TestCipherWindows::dialogRunsEachCipherBothWays() {
    AppFixture app;
    TForm1& f = *app.form1;
    CipherDialog* const dialog = OpenCiphers(f);
    QVERIFY2(dialog != nullptr, "ActionCiphers opens no cipher dialog");
    CipherDialog& d = *dialog;
    struct Case {
        int method;
        QString key1;
        QString key2;
        int shift;
        Text input;
        Text output;
        Text back;
    };
    const Case cases[] = {
        {CipherDialog::Adfgvx, QStringLiteral("na1c3h8tb2ome5wrpd4f6g7i9j0klqsuvxyz"), QStringLiteral("PRIVACY"), 0,
         "attack at 1200am", "DGDDD AGDDG AFADD FDADV DVFAA DVX", "ATTACKAT1200AM"},
        {CipherDialog::Adfgx, QStringLiteral("Jaguar"), QStringLiteral("AB"), 0, "JA", "AAAD", "IA"},
        {CipherDialog::Caesar, {}, {}, 3, "Veni, vidi", "Yhql, ylgl", "Veni, vidi"},
        {CipherDialog::Vigenere, QStringLiteral("lemon"), {}, 0, "Attack at dawn", "Lxfopv ef rnhr", "Attack at dawn"},
    };
    for (const Case& c : cases) {
        d.Method->setCurrentIndex(c.method);
        SetText(d.Key1, c.key1);
        SetText(d.Key2, c.key2);
        d.Shift->setValue(c.shift == 0 ? 1 : c.shift);
        QTest::mouseClick(d.Encipher, Qt::LeftButton, {}, QPoint(6, d.Encipher->height() / 2));
        app.setInput(c.input);
        AppFixture::click(d.RunButton);
        QCOMPARE(B(f.Memo2->text()), B(c.output));
        app.setInput(f.Memo2->text());
        QTest::mouseClick(d.Decipher, Qt::LeftButton, {}, QPoint(6, d.Decipher->height() / 2));
        AppFixture::click(d.RunButton);
        QCOMPARE(B(f.Memo2->text()), B(c.back));
    }
    QCOMPARE(B(f.Memo2->text()), QByteArray("Attack at dawn"));
    // A Caesar shift of 0 typed is refused, not replaced by another.
    d.Method->setCurrentIndex(CipherDialog::Caesar);
    d.Shift->setFocus();
    d.Shift->selectAll();
    QTest::keyClicks(d.Shift, QStringLiteral("0"));
    app.setInput("abc");
    AppFixture::click(d.RunButton);
    QVERIFY(d.Problem->text().contains(QStringLiteral("zwischen 1 und 25")));
    QCOMPARE(B(f.Memo2->text()), QByteArray("Attack at dawn"));
    d.Method->setCurrentIndex(CipherDialog::Vigenere);
    // A Vigenère key with a space is refused, the output kept.
    SetText(d.Key1, QStringLiteral("le mon"));
    AppFixture::click(d.RunButton);
    QVERIFY(!d.Problem->text().isEmpty());
    QCOMPARE(B(f.Memo2->text()), QByteArray("Attack at dawn"));
}

void TestCipherWindows::mnemonicsAreUnique() {
    AppFixture app;
    EnigmaWindow& w = *OpenEnigma(*app.form1);
    QString clashes;
    for (int model = 0; model < 3; ++model) {
        w.Model->setCurrentIndex(model);
        QVERIFY2(UniqueMnemonics(&w, clashes), qPrintable(clashes));
    }
    CipherDialog& d = *OpenCiphers(*app.form1);
    for (int method = 0; method < d.Method->count(); ++method) {
        d.Method->setCurrentIndex(method);
        QVERIFY2(UniqueMnemonics(&d, clashes), qPrintable(clashes));
    }
}

// The window opens centred on the main window, its keyboard with the focus
// and the focus ring around it; Escape closes it, also from a field, and it
// opens again where it was left.
void TestCipherWindows::enigmaOpensCentredWithItsFocusShownAndClosesWithEscape() {
    AppFixture app;
    TForm1& f = *app.form1;
    f.move(100, 60);
    OPEN_ENIGMA(w, f);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QPoint offset = w.frameGeometry().center() - f.frameGeometry().center();
    QVERIFY2(std::abs(offset.x()) <= 2 && std::abs(offset.y()) <= 2,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    QCOMPARE(QApplication::focusWidget(), w.Keyboard);
    QVERIFY(!w.Keyboard->accessibleName().isEmpty());
    platform::FocusRing* ring = platform::FocusRing::instance();
    QVERIFY(ring != nullptr);
    QCOMPARE(ring->target(), w.Keyboard);
    QVERIFY(ring->isVisible());
    QTest::keyClick(w.Keyboard, Qt::Key_Escape);
    QVERIFY(!w.isVisible());

    w.move(w.pos() + QPoint(40, 30));
    const QPoint left = w.pos();
    OPEN_ENIGMA(again, f);
    QCOMPARE(&again, &w);
    QCOMPARE(again.pos(), left);
    QVERIFY(QTest::qWaitForWindowActive(&again));
    QCOMPARE(QApplication::focusWidget(), w.Keyboard);
    w.Plugs->setFocus();
    QTest::keyClick(w.Plugs, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

// The letters of the lamps stand out from their glass at least 4.5:1, dark
// or lit: by their colours, and as drawn.
void TestCipherWindows::lampLettersStandOut() {
    for (const bool lit : {false, true})
        QVERIFY2(platform::ContrastRatio(EnigmaWindow::lampLetter(lit), EnigmaWindow::lampGlass(lit)) >= 4.5,
                 lit ? "lit" : "dark");
    AppFixture app;
    OPEN_ENIGMA(w, *app.form1);
    QTest::keyClick(w.Keyboard, Qt::Key_A);  // lights B
    for (const char letter : {'Q', 'B'}) {
        QLabel* lamp = w.Lamps[static_cast<std::size_t>(letter - 'A')];
        const QImage image = lamp->grab().toImage();
        // The glass left of the letter; the letter's pixel farthest from it.
        const QColor glass = image.pixelColor(5, image.height() / 2);
        double best = 1.0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 8; x < image.width() - 8; ++x)
                best = std::max(best, platform::ContrastRatio(image.pixelColor(x, y), glass));
        QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(QChar(letter)).arg(best)));
    }
}

QTEST_MAIN(TestCipherWindows)
#include "test_cipher_windows.moc"
