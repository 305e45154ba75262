// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only output pane: its text byte for byte, its wrapping against
// Qt's own layout of the same text, selection by keys and mouse, the
// clipboard, the context menu, the accessible text field.
#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <memory>

#include "app_fixture.h"
#include "core/wrap.h"
#include "platform/Fonts.h"
#include "platform/ReadOnlyMemo.h"

using lettrix::Text;
using platform::ReadOnlyMemo;

namespace {

// The last argument and the 16 go straight to PixelFont, so the pane and the QPlainTextEdit it is
// measured against share one face by calling this function rather than repeating the values.
QFont PaneFont() { return platform::PixelFont(QStringLiteral("Courier New"), 16, true); }

// A pane as the main window has it: 289 x 697, the 16-pixel bold face.
struct Pane {
    // The memo is created before the line edit, and the Tab test relies on that order: Qt's focus
    // chain follows creation order, so Tab leads from the memo to `other` and Backtab leads back.
    Pane() {
        window.resize(400, 760);
        memo = new ReadOnlyMemo(&window);
        memo->setGeometry(0, 0, 289, 697);
        memo->setFont(PaneFont());
        other = new QLineEdit(&window);
        other->setGeometry(300, 0, 80, 24);
        window.show();
    }
    // The window owns both children through Qt's parent link, so the raw pointers below stay valid
    // for as long as the Pane and must not be deleted by a test.
    QWidget window;
    ReadOnlyMemo* memo;
    QLineEdit* other;
};

// Each character becomes eight binary digits, highest bit first, and a space, so the result holds
// 9 * characters bytes and also ends in a space. The first group is that of 'H', 0x48: "01001000
// ". Group n starts at byte 9 * n, which the mouse test uses for its positions.
Text BinaryListing(std::size_t characters) {
    Text t;
    for (std::size_t i = 0; i < characters; ++i) {
        // The cast to unsigned char keeps the shifts below free of sign extension, and the index
        // wraps after ten letters, so longer listings repeat the same ten groups.
        const unsigned char c = static_cast<unsigned char>("Hallo Welt"[i % 10]);
        for (int bit = 7; bit >= 0; --bit) t += ((c >> bit) & 1) != 0 ? '1' : '0';
        t += ' ';
    }
    return t;
}

// Where a click lands on the character at `pos`: just inside its cell.
QPoint CellPoint(const ReadOnlyMemo* memo, std::size_t pos) {
    const QRectF cell = memo->characterRect(pos);
    // One pixel right of the left edge is nearer to the gap before the character than to the gap
    // after it, so a caret set there lands on `pos` and not on `pos` + 1.
    return QPoint(static_cast<int>(cell.left()) + 1, static_cast<int>(cell.center().y()));
}

// Reads the application-wide clipboard, whose content carries over from one test function to the
// next; a comparison proves something only after a copy made just before it.
QString Clipboard() { return QGuiApplication::clipboard()->text(); }

}  // namespace

// Qt Test finds its test functions through the private slots and runs them in the order of
// declaration, so a new test must be declared here to run at all.
class TestReadOnlyMemo : public QObject {
    Q_OBJECT
private slots:
    void textRoundTripsByteForByte();
    void wrapsAsQtLaysOutTheSameText();
    void rewrapsOnResize();
    void keyboardSelectionAndCopy();
    void readOnlyAndTabMovesOn();
    void mouseSelection();
    void selectAllAndContextMenu();
    void selectionIsPainted();
    void scrollingByKeysAndWheel();
    void accessibleTextField();
    void shortTextAfterALongOne();
    void mainWindowOutputPanes();
};

// Sends each case through both overloads of setText and checks three views of it: the stored
// bytes, the display text and the display length. The stored bytes keep their kind of line break,
// while the display text turns CR LF, a lone CR and a lone LF into one "\n" each.
void TestReadOnlyMemo::textRoundTripsByteForByte() {
    struct Case {
        QByteArray written;
        QByteArray read;
        QString shown;  // what a screen reader reads: each line break one "\n"
    };
    // "a\r\nb" is 4 bytes but 3 display characters. "\n\r" is two breaks, since only CR followed
    // by LF counts as a pair. The NUL case gives its length of 4 explicitly, because a plain
    // literal would end at the first NUL. In the last case byte 0x80 is shown as the euro sign and
    // 0x81, which has no such character, as U+0081.
    const Case cases[] = {
        {"", "", ""},
        {"a\r\nb", "a\r\nb", "a\nb"},
        {"a\rb\nc\r\n", "a\rb\nc\r\n", "a\nb\nc\n"},
        {"\n\r", "\n\r", "\n\n"},
        {QByteArray("x\0y\0", 4), "xy", "xy"},
        {"\x80 \xE4\xF6\xFC\xDF \x81\xFF", "\x80 \xE4\xF6\xFC\xDF \x81\xFF",
         QStringLiteral("\u20AC \u00E4\u00F6\u00FC\u00DF \u0081\u00FF")},
    };
    ReadOnlyMemo memo;
    for (const Case& c : cases) {
        // The length is passed along so that embedded NUL bytes reach setText; building the string
        // from the pointer alone would stop at the first one.
        const Text bytes(c.written.constData(), static_cast<std::size_t>(c.written.size()));
        memo.setText(lettrix::TextView(bytes));
        QCOMPARE(QByteArray::fromStdString(memo.text()), c.read);
        // The range is given in bytes of the stored text, the result is in display characters;
        // characterCount must agree with the second measure, not with the first.
        QCOMPARE(memo.displayText(0, memo.text().size()), c.shown);
        QCOMPARE(memo.characterCount(), static_cast<std::size_t>(c.shown.size()));
        memo.setText(Text(bytes));  // the moving overload drops NUL as well
        QCOMPARE(QByteArray::fromStdString(memo.text()), c.read);
    }
    // setLines ends each line with CR LF, the last one included, so three lines give three breaks
    // and the empty one shows up as two in a row.
    memo.setLines({"eins", "", "drei"});
    QCOMPARE(memo.text(), Text("eins\r\n\r\ndrei\r\n"));
    memo.clear();
    QCOMPARE(memo.text(), Text());
    // An empty text still has one display line, which gives the caret a place to stand.
    QCOMPARE(memo.lineCount(), std::size_t(1));
}

// The same text in a QPlainTextEdit of the same size and font, wrapping at
// word boundaries or anywhere: every display line must start where Qt starts
// it. Single spaces only (Qt lets a run of spaces hang whole).
void TestReadOnlyMemo::wrapsAsQtLaysOutTheSameText() {
    Pane pane;
    QPlainTextEdit qt(&pane.window);
    qt.setGeometry(0, 0, 289, 697);
    qt.setFont(PaneFont());
    // The bar takes its width from the viewport whether or not the text needs scrolling, so Qt's
    // wrap width is the same for each of the texts.
    qt.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    qt.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qt.show();
    // The literals are cut after escapes such as \xFC because a hexadecimal escape swallows all
    // hex digits that follow: "\xFCber" would take the b and the e into the number. The texts
    // cover digit groups, ordinary words, words longer than a line, words close to the line width,
    // and all three kinds of line break.
    const Text texts[] = {
        BinaryListing(40),
        "Der schnelle braune Fuchs springt \xFC"
        "ber den faulen Hund.\r\nStra\xDF"
        "e M\xE4"
        "dchen K\xF6"
        "nig\r\n",
        "Donaudampfschifffahrtsgesellschaftskapit\xE4"
        "n und Kapit\xE4"
        "nsm\xFC"
        "tze",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ1 ABCDEFGHIJKLMNOPQRSTUVWXYZ12 A\rB\nC",
        "11 12 13 14 15 21 22 23 24 25 31 32 33 34 35 41 42 43 44 45 51 52 53",
    };
    for (const Text& text : texts) {
        pane.memo->setText(text);
        // Qt gets the display text, so a CR LF is one character in both layouts and the offsets
        // can be compared directly. The size of `text` serves as the end because none of these
        // texts holds a NUL that setText would drop.
        qt.setPlainText(pane.memo->displayText(0, text.size()));
        QVERIFY(pane.memo->columns() > 20);
        // Qt's line starts in display characters.
        std::vector<std::size_t> expected;
        std::size_t blockStart = 0;
        // Qt lays out each paragraph as a block of its own and textStart counts from the start of
        // that block, so blockStart is added to get an offset in the whole document.
        for (QTextBlock b = qt.document()->begin(); b.isValid(); b = b.next()) {
            for (int i = 0; i < b.layout()->lineCount(); ++i)
                expected.push_back(blockStart + static_cast<std::size_t>(b.layout()->lineAt(i).textStart()));
            // QTextBlock::length includes the paragraph separator, which stands for the one "\n"
            // of the display text. For the block "B" it is 2, so "C" starts two characters after
            // "B".
            blockStart += static_cast<std::size_t>(b.length());
        }
        std::vector<std::size_t> actual;
        // line(i).begin is a byte position and is one too high for each CR LF before it, hence the
        // conversion to a display offset before the comparison with Qt.
        for (std::size_t i = 0; i < pane.memo->lineCount(); ++i)
            actual.push_back(pane.memo->offsetOfPosition(pane.memo->line(i).begin));
        QCOMPARE(actual, expected);
    }
}

// Checks that both a new size and a new font wrap the text again. The expected count comes from
// lettrix::DisplayLineStarts with the column count the pane reports, so the pane is held to the
// shared wrapping rule and no font-dependent number is written down.
void TestReadOnlyMemo::rewrapsOnResize() {
    Pane pane;
    const Text text = BinaryListing(100);
    pane.memo->setText(text);
    const std::size_t columns = pane.memo->columns();
    QCOMPARE(pane.memo->lineCount(), lettrix::DisplayLineStarts(text, columns).size());
    pane.memo->resize(600, 300);
    QVERIFY(pane.memo->columns() > columns);
    QCOMPARE(pane.memo->lineCount(), lettrix::DisplayLineStarts(text, pane.memo->columns()).size());
    // The bar counts display lines: at its maximum the last line stands at the bottom of the pane.
    // This has to be recomputed after a resize, because the number of lines and the number that
    // fit both change.
    QCOMPARE(pane.memo->verticalScrollBar()->maximum(),
             static_cast<int>(pane.memo->lineCount()) - pane.memo->visibleLineCount());
    QFont bigger = PaneFont();
    bigger.setPixelSize(24);
    // Taken after the resize and before the font change, so the next comparison shows the effect
    // of the font alone.
    const std::size_t wide = pane.memo->columns();
    pane.memo->setFont(bigger);
    QVERIFY(pane.memo->columns() < wide);
    QCOMPARE(pane.memo->lineCount(), lettrix::DisplayLineStarts(text, pane.memo->columns()).size());
}

// One long walk through the text in which each step starts from the caret and anchor the previous
// one left. Bytes: "abc def" is 0 to 6, CR LF 7 and 8, "ghi jkl" 9 to 15, the lone CR 16, "mno" 17
// to 19, and the end is 20. A step added in the middle shifts all that follow.
void TestReadOnlyMemo::keyboardSelectionAndCopy() {
    Pane pane;
    ReadOnlyMemo* m = pane.memo;
    m->setText("abc def\r\nghi jkl\rmno");
    m->setFocus();
    QTest::keyClick(m, Qt::Key_Right);
    QTest::keyClick(m, Qt::Key_Right);
    QCOMPARE(m->caretPosition(), std::size_t(2));
    // Column 2 of the second line is byte 9 + 2 = 11; the Right key after it makes 12, while the
    // anchor stays at 2.
    QTest::keyClick(m, Qt::Key_Down, Qt::ShiftModifier);  // same column, next line
    QTest::keyClick(m, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(m->selectionStart(), std::size_t(2));
    QCOMPARE(m->selectionEnd(), std::size_t(12));
    QTest::keyClick(m, Qt::Key_C, Qt::ControlModifier);
    // The selected bytes hold CR LF, the clipboard gets a single "\n".
    QCOMPARE(Clipboard(), QStringLiteral("c def\nghi"));
    // The caret goes from column 3 of the second line to column 3 of the third, 17 + 3 = 20, which
    // is the end of the text.
    QTest::keyClick(m, Qt::Key_Down, Qt::ShiftModifier);  // over the lone CR
    QTest::keyClick(m, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("c def\nghi jkl\nmno"));
    QTest::keyClick(m, Qt::Key_Left);  // collapses to the start
    QCOMPARE(m->caretPosition(), std::size_t(2));
    QVERIFY(!m->hasSelection());
    QTest::keyClick(m, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(m, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("c def"));
    // A selection from 2 to 7 is still open, so the first Right merely collapses it to its end at
    // 7; the second one steps over both bytes of the CR LF to 9.
    QTest::keyClick(m, Qt::Key_Right);  // from the end of the line over CR LF
    QTest::keyClick(m, Qt::Key_Right);
    QCOMPARE(m->caretPosition(), std::size_t(9));
    QTest::keyClick(m, Qt::Key_Left, Qt::ShiftModifier);  // back over CR LF in one step
    QCOMPARE(m->caretPosition(), std::size_t(7));
    // The anchor is 9, where the caret stood before Shift+Left, so the selection is now 0 to 9 and
    // the copy ends with the line break.
    QTest::keyClick(m, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(m->caretPosition(), std::size_t(0));
    QTest::keyClick(m, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("abc def\n"));
    // The caret jumps from one side of the anchor at 9 to the other, so the selection becomes 9 to
    // 20 and loses the first line entirely.
    QTest::keyClick(m, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);  // the anchor stays
    QTest::keyClick(m, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("ghi jkl\nmno"));
    QTest::keyClick(m, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(m->caretPosition(), std::size_t(0));
    QVERIFY(!m->hasSelection());
}

void TestReadOnlyMemo::readOnlyAndTabMovesOn() {
    Pane pane;
    // hasFocus is true only in the active window, so the window has to be active before the focus
    // checks mean anything.
    QApplication::setActiveWindow(&pane.window);
    QVERIFY(QTest::qWaitForWindowActive(&pane.window));
    pane.memo->setText("fest");
    pane.memo->setFocus();
    QVERIFY(pane.memo->hasFocus());
    // Typing, both delete keys, Return and paste each get a chance to change the text; the
    // comparison after them covers all five at once.
    QTest::keyClicks(pane.memo, "xy");
    QTest::keyClick(pane.memo, Qt::Key_Backspace);
    QTest::keyClick(pane.memo, Qt::Key_Delete);
    QTest::keyClick(pane.memo, Qt::Key_Return);
    QTest::keyClick(pane.memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(pane.memo->text(), Text("fest"));
    // Tab must leave the pane instead of being taken as input, so that the keyboard can reach the
    // next control.
    QTest::keyClick(pane.memo, Qt::Key_Tab);
    QVERIFY(pane.other->hasFocus());
    QTest::keyClick(pane.other, Qt::Key_Backtab);
    QVERIFY(pane.memo->hasFocus());
}

void TestReadOnlyMemo::mouseSelection() {
    Pane pane;
    ReadOnlyMemo* m = pane.memo;
    const Text text = BinaryListing(20);
    m->setText(text);
    // The first two groups with their spaces take 18 columns, so the drag below starts on the
    // first display line.
    QVERIFY(m->columns() >= 18);
    QWidget* vp = m->viewport();
    // Drag from the second group into the next display line.
    const std::size_t from = 9;
    // Four characters into the second display line, whatever the column count is, so the drag
    // crosses a wrap that is not a line break in the text.
    const std::size_t to = m->line(1).begin + 4;
    QTest::mousePress(vp, Qt::LeftButton, {}, CellPoint(m, from));
    QTest::mouseMove(vp, CellPoint(m, to));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, CellPoint(m, to));
    QCOMPARE(m->selectionStart(), from);
    QCOMPARE(m->selectionEnd(), to);
    m->copy();
    QCOMPARE(Clipboard(), QString::fromLatin1(text.substr(from, to - from)));
    // Shift+click moves the end, the start stays.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, CellPoint(m, 3));
    QCOMPARE(m->selectionStart(), std::size_t(3));
    QCOMPARE(m->selectionEnd(), from);
    // A double click selects the group under the pointer.
    QTest::mouseDClick(vp, Qt::LeftButton, {}, CellPoint(m, 21));
    QCOMPARE(m->selectionStart(), std::size_t(18));
    QCOMPARE(m->selectionEnd(), std::size_t(26));
    // A click past the end of a short line puts the caret at its end.
    m->setText("ab\r\ncd");
    // The point lies 200 pixels right of 'b', beyond the two characters of the line. The caret
    // must go to 2, before the CR LF, and not into the next line.
    QTest::mouseClick(vp, Qt::LeftButton, {}, CellPoint(m, 1) + QPoint(200, 0));
    QCOMPARE(m->caretPosition(), std::size_t(2));
    QVERIFY(!m->hasSelection());
}

void TestReadOnlyMemo::selectAllAndContextMenu() {
    Pane pane;
    ReadOnlyMemo* m = pane.memo;
    m->setText("eins\r\nzwei\rdrei\n");
    // The menu has no parent here, so the unique_ptr owns it and deletes it.
    std::unique_ptr<QMenu> menu(m->createContextMenu(nullptr));
    const QList<QAction*> actions = menu->actions();
    QStringList captions;
    for (QAction* a : actions)
        if (!a->isSeparator()) captions << a->text();
    QCOMPARE(captions, (QStringList{QStringLiteral("&Kopieren"), QStringLiteral("Alles &ausw\u00E4hlen")}));
    QVERIFY(!actions.first()->isEnabled());  // nothing selected yet
    actions.last()->trigger();
    QCOMPARE(m->selectionStart(), std::size_t(0));
    QCOMPARE(m->selectionEnd(), m->text().size());
    // The new menu is built after the selection was made, so its copy entry reflects the new
    // state; reset deletes the first menu, and `actions` must not be used after this.
    menu.reset(m->createContextMenu(nullptr));
    QVERIFY(menu->actions().first()->isEnabled());
    // Emptied first, so that the text found afterwards can only come from the copy entry.
    QGuiApplication::clipboard()->clear();
    menu->actions().first()->trigger();
    QCOMPARE(Clipboard(), QStringLiteral("eins\nzwei\ndrei\n"));
    // Ctrl+A does the same from the keyboard.
    QTest::keyClick(m, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(m, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m->selectionEnd() - m->selectionStart(), m->text().size());
}

void TestReadOnlyMemo::selectionIsPainted() {
    Pane pane;
    ReadOnlyMemo* m = pane.memo;
    m->setText(BinaryListing(30));
    // The arguments are start and end, not start and length: position 6 is expected to be
    // unselected below, though 2 plus 5 would reach past it.
    m->setSelection(2, 5);
    // Grabbing the viewport rather than the whole pane gives the picture the same origin as
    // characterRect.
    const QImage image = m->viewport()->grab().toImage();
    // The highlight colour may differ between a focused and an unfocused pane, and whether the
    // test window gets the focus depends on the platform, so the group is chosen at run time.
    const QPalette::ColorGroup group = m->hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor highlight = m->palette().color(group, QPalette::Highlight);
    const QColor base = m->palette().color(QPalette::Base);
    // The top edge of each cell holds no ink: highlight inside the selection,
    // background outside.
    auto edge = [&](std::size_t pos) {
        const QRectF cell = m->characterRect(pos);
        return image.pixelColor(static_cast<int>(cell.center().x()), static_cast<int>(cell.top()) + 1);
    };
    QCOMPARE(edge(3), highlight);
    QCOMPARE(edge(1), base);
    QCOMPARE(edge(6), base);
    // Some ink is drawn on the first line, in the text colour.
    bool ink = false;
    const QRectF cell = m->characterRect(0);
    // Position 0 lies outside the selection, so its digit has the plain text colour. One exact
    // match is enough, as smoothed edge pixels may have blended colours.
    for (int x = 0; x < static_cast<int>(cell.right()); ++x)
        for (int y = static_cast<int>(cell.top()); y < static_cast<int>(cell.bottom()); ++y)
            ink = ink || image.pixelColor(x, y) == m->palette().color(group, QPalette::Text);
    QVERIFY(ink);
}

void TestReadOnlyMemo::scrollingByKeysAndWheel() {
    Pane pane;
    ReadOnlyMemo* m = pane.memo;
    // 45000 characters of listing make well over a thousand display lines; the final "Ende" after
    // a real line break marks the last one.
    m->setText(BinaryListing(5000) + "\r\nEnde");
    QVERIFY(m->lineCount() > 1000);
    m->setFocus();
    QTest::keyClick(m, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m->caretPosition(), m->text().size());
    const int last = static_cast<int>(m->lineCount()) - 1;
    // The visible lines are the half-open range from firstVisibleLine, visibleLineCount long, so
    // the last line must lie below its upper end.
    QVERIFY(last >= m->firstVisibleLine() && last < m->firstVisibleLine() + m->visibleLineCount());
    QCOMPARE(m->verticalScrollBar()->value(), m->verticalScrollBar()->maximum());
    // The last line is painted at the bottom: "Ende" in its place.
    QCOMPARE(m->displayText(m->line(static_cast<std::size_t>(last)).begin, m->text().size()), QStringLiteral("Ende"));
    // The position after the last character has a rectangle too, where the caret stands; its
    // bottom edge shows that the last line is not cut off.
    QVERIFY(m->characterRect(m->text().size()).bottom() <= m->viewport()->height());
    QTest::keyClick(m, Qt::Key_PageUp);
    QVERIFY(m->verticalScrollBar()->value() < m->verticalScrollBar()->maximum());
    QVERIFY(m->lineOf(m->caretPosition()) >= static_cast<std::size_t>(m->firstVisibleLine()));
    QTest::keyClick(m, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(m->verticalScrollBar()->value(), 0);
    // One notch of the wheel scrolls the usual number of lines.
    const QPointF inside(20, 20);
    // An angle of -120 is one notch towards the user in Qt's eighths of a degree. Scrolling starts
    // from 0, so the bar's value afterwards equals the number of lines scrolled.
    QWheelEvent wheel(inside, m->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m->viewport(), &wheel);
    QCOMPARE(m->verticalScrollBar()->value(), QApplication::wheelScrollLines());
}

// The accessible interface counts display characters, the memo counts bytes. "ab\r\ncd\re\nf" has
// 10 bytes and 9 display characters, so offsets up to the first break agree with the positions and
// those after it are one lower.
void TestReadOnlyMemo::accessibleTextField() {
    Pane pane;
    ReadOnlyMemo* m = pane.memo;
    m->setAccessibleName(QStringLiteral("Ausgabe 1"));
    m->setText("ab\r\ncd\re\nf");
    // Qt keeps and deletes the interface itself, so the test must not.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m);
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().readOnly);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Ausgabe 1"));
    QAccessibleTextInterface* t = iface->textInterface();
    QVERIFY(t != nullptr);
    QCOMPARE(t->characterCount(), 9);
    // An end of -1 stands for the end of the text.
    QCOMPARE(t->text(0, -1), QStringLiteral("ab\ncd\ne\nf"));
    QCOMPARE(t->text(2, 4), QStringLiteral("\nc"));
    // Offsets past the CR LF are one less than byte positions.
    t->setSelection(0, 3, 6);
    QCOMPARE(m->selectionStart(), std::size_t(4));
    QCOMPARE(m->selectionEnd(), std::size_t(7));
    int start = -1, end = -1;
    QCOMPARE(t->selectionCount(), 1);
    t->selection(0, &start, &end);
    QCOMPARE(start, 3);
    QCOMPARE(end, 6);
    QCOMPARE(t->cursorPosition(), 6);
    t->removeSelection(0);
    QCOMPARE(t->selectionCount(), 0);
    // Offset 8 is the "f", byte 9.
    t->setCursorPosition(8);
    QCOMPARE(m->caretPosition(), std::size_t(9));
    t->addSelection(0, 9);
    QCOMPARE(m->selectedText(), QStringLiteral("ab\ncd\ne\nf"));
    struct Unit {
        int offset;
        QAccessible::TextBoundaryType boundary;
        QString at;
        int start, end;
    };
    // Each row gives an offset, a kind of unit, and the unit expected with its half-open range. A
    // line includes its break, so "cd\n" runs from 3 to 6, whereas a word stops before it, so "cd"
    // runs from 3 to 5.
    const Unit units[] = {
        {2, QAccessible::CharBoundary, QStringLiteral("\n"), 2, 3},
        {3, QAccessible::LineBoundary, QStringLiteral("cd\n"), 3, 6},
        {6, QAccessible::LineBoundary, QStringLiteral("e\n"), 6, 8},
        {4, QAccessible::WordBoundary, QStringLiteral("cd"), 3, 5},
        {0, QAccessible::NoBoundary, QStringLiteral("ab\ncd\ne\nf"), 0, 9},
    };
    for (const Unit& u : units) {
        QCOMPARE(t->textAtOffset(u.offset, u.boundary, &start, &end), u.at);
        QCOMPARE(start, u.start);
        QCOMPARE(end, u.end);
    }
    QCOMPARE(t->textBeforeOffset(3, QAccessible::LineBoundary, &start, &end), QStringLiteral("ab\n"));
    QCOMPARE(start, 0);
    QCOMPARE(t->textAfterOffset(3, QAccessible::LineBoundary, &start, &end), QStringLiteral("e\n"));
    QCOMPARE(start, 6);
    // Offset 8 is on the last line, so there is no line after it and the result is empty.
    QCOMPARE(t->textAfterOffset(8, QAccessible::LineBoundary, &start, &end), QString());
    // A point inside a character's rectangle gives that character back.
    for (int offset : {0, 4, 8}) {
        const QRect r = t->characterRect(offset);
        QCOMPARE(t->offsetAtPoint(r.topLeft() + QPoint(1, r.height() / 2)), offset);
    }
}

// A short text written after a long one, with the caret and a selection
// far into the long one: the screen reader reads the short text, its caret
// at the start and nothing selected.
void TestReadOnlyMemo::shortTextAfterALongOne() {
    Pane pane;
    ReadOnlyMemo* m = pane.memo;
    // Fetched once and used for all three cases, so the interface also has to follow the text
    // through repeated setText calls.
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(m)->textInterface();
    const struct {
        const char* text;
        QString read;
    } cases[] = {
        {"XY", QStringLiteral("XY")}, {"\r\nXY", QStringLiteral("\nXY")}, {"XY\r\nZ", QStringLiteral("XY\nZ")}};
    for (const auto& c : cases) {
        m->setText(lettrix::Text(9000, 'A') + "\r\n" + lettrix::Text(9000, 'A'));
        // The selection spans the break at offset 9000, and its end is far beyond the length of
        // any of the short texts.
        t->setSelection(0, 8000, 9005);
        m->setText(c.text);
        QCOMPARE(t->text(0, -1), c.read);
        QCOMPARE(t->characterCount(), c.read.size());
        QCOMPARE(t->cursorPosition(), 0);
        QCOMPARE(t->selectionCount(), 0);
        int start = -1, end = -1;
        // Offset 1 is "Y", "X" and "Y" in turn. Its range is 1 to 2 in each case, also where a CR
        // LF comes before it.
        QCOMPARE(t->textAtOffset(1, QAccessible::CharBoundary, &start, &end), c.read.mid(1, 1));
        QCOMPARE(std::make_pair(start, end), std::make_pair(1, 2));
        t->setSelection(0, 1, static_cast<int>(c.read.size()));
        QCOMPARE(m->selectedText(), c.read.mid(1));
    }
}

// Memo2 and Memo3 of the main window are these panes, in the input pane's
// face; a listing arrives byte for byte and is wrapped by the rule.
void TestReadOnlyMemo::mainWindowOutputPanes() {
    AppFixture app;
    TForm1& f = *app.form1;
    QCOMPARE(f.Memo2->objectName(), QStringLiteral("Memo2"));
    QCOMPARE(f.Memo3->accessibleName(), QStringLiteral("Ausgabe 2"));
    // QFontInfo gives the family really used for drawing, so the test also holds where the
    // requested one is replaced by another.
    QCOMPARE(QFontInfo(f.Memo2->font()).family(), QFontInfo(f.Memo1->font()).family());
    app.setInput("Hallo Welt");
    AppFixture::click(f.Button9);
    // The input is exactly the ten letters BinaryListing cycles through, so one pass of it is the
    // whole expected output.
    QCOMPARE(f.Memo2->text(), BinaryListing(10));
    QCOMPARE(f.Memo2->lineCount(), lettrix::DisplayLineStarts(BinaryListing(10), f.Memo2->columns()).size());
    QVERIFY(f.Memo2->isVisible());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// its generated code needs to see the definition.
QTEST_MAIN(TestReadOnlyMemo)
#include "test_readonly_memo.moc"
