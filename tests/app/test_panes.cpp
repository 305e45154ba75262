// SPDX-License-Identifier: GPL-3.0-or-later
// The input pane with any data and any size: pasting and dropping what is
// not text, long texts held in bounded blocks, editing and copying across
// their seams, and the wait cursor of the actions.
#include <QAccessible>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>
#include <QtTest>
#include <random>

#include "app_fixture.h"
#include "core/wrap.h"
#include "platform/Encoding.h"
#include "platform/PaneBlocks.h"

using lettrix::Text;

namespace {

// What the pane reads back of a pasted text: Windows-1252, every line break
// (CR LF, CR, LF) as CR LF.
Text AsPaneText(const QString& pasted) {
    QString t = pasted;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    Text out;
    for (char c : platform::FromQString(t)) {
        if (c == '\n')
            out += "\r\n";
        else
            out.push_back(c);
    }
    return out;
}

// Words without hyphens, so that Qt finds no break opportunity but spaces.
QString Words(std::size_t n, unsigned seed, const char* lineBreak) {
    static const char* words[] = {"Der",           "schnelle",   "braune", "Fuchs", "springt",
                                  "\u00FCber",     "den",        "faulen", "Hund.", "Stra\u00DFe",
                                  "M\u00E4dchen,", "K\u00F6nig", "1848"};
    std::mt19937 rng(seed);
    QString t;
    int inLine = 0;
    while (static_cast<std::size_t>(t.size()) < n) {
        t += QString::fromUtf8(words[rng() % (sizeof(words) / sizeof(words[0]))]);
        t += (lineBreak != nullptr && ++inLine % 40 == 0) ? QString::fromLatin1(lineBreak) : QStringLiteral(" ");
    }
    return t.left(static_cast<qsizetype>(n));
}

// Every display line of the pane as Qt lays it out: its length in
// characters, a line ending a block marked negative.
QList<int> LaidOutLines(QPlainTextEdit* pane) {
    QList<int> lines;
    for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next()) {
        pane->document()->documentLayout()->blockBoundingRect(b);  // lays the block out
        const QTextLayout* layout = b.layout();
        for (int i = 0; i < layout->lineCount(); ++i) lines << layout->lineAt(i).textLength();
    }
    return lines;
}

void Paste(platform::Memo* pane, const QString& text) {
    QMimeData data;
    data.setText(text);
    pane->insertFromMimeData(&data);
}

// The pane's text as a screen reader reads it: each CR LF one "\n".
QString AsRead(const Text& paneText) {
    return platform::ToQString(paneText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

int ContinuationBlocks(QPlainTextEdit* pane) {
    int n = 0;
    for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next()) n += platform::IsContinuation(b);
    return n;
}

// Ways a text comes into the pane, for the tables below.
enum class Way { Accessible, Typed, Pasted, Opened };

// Replaces the whole text of the pane as the user or a screen reader does.
void ReplaceAll(platform::Memo* pane, Way way, const QString& text) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pane);
    switch (way) {
        case Way::Accessible:
            // What AT-SPI's setTextContents does.
            iface->editableTextInterface()->replaceText(0, iface->textInterface()->characterCount(), text);
            break;
        case Way::Typed:
            pane->setFocus();
            QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
            for (QChar c : text) {
                if (c == u'\n')
                    QTest::keyClick(pane, Qt::Key_Return);
                else if (c != u'\r')
                    QTest::keyClick(pane, c.toLatin1());
            }
            break;
        case Way::Pasted:
            QGuiApplication::clipboard()->setText(text);
            pane->setFocus();
            QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
            break;
        case Way::Opened: pane->setText(platform::FromQString(text)); break;
    }
}

}  // namespace

Q_DECLARE_METATYPE(Way)

class TestPanes : public QObject {
    Q_OBJECT
private slots:
    void pasteOfNoTextInsertsNothing_data();
    void pasteOfNoTextInsertsNothing();
    void pasteKeysWithAnEmptyClipboard();
    void longTextsReadBackWhole_data();
    void longTextsReadBackWhole();
    void seamsFallBetweenDisplayLines();
    void editingAcrossASeam();
    void copyAcrossASeam();
    void actionsRunUnderAWaitCursor();
    void screenReadersSeeTheTextExactly_data();
    void screenReadersSeeTheTextExactly();
    void screenReadersEditTheText();
    void aLongTextReplacedLeavesNoTrace_data();
    void aLongTextReplacedLeavesNoTrace();
    void editsAcrossSeamsAndBreaks();
};

void TestPanes::pasteOfNoTextInsertsNothing_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("no data at all") << 0;
    QTest::newRow("empty data") << 1;
    QTest::newRow("an image") << 2;
    QTest::newRow("files") << 3;
    QTest::newRow("empty text") << 4;
}

// The pane's own insertion path, which paste, drop and middle click share.
void TestPanes::pasteOfNoTextInsertsNothing() {
    QFETCH(int, kind);
    AppFixture app;
    platform::Memo* pane = app.form1->Memo1;
    app.setInput("Hallo");
    QMimeData data;
    if (kind == 2) data.setImageData(QImage(4, 4, QImage::Format_RGB32));
    if (kind == 3) data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    if (kind == 4) data.setText(QString());
    if (kind != 4) QCOMPARE(pane->canInsertFromMimeData(kind == 0 ? nullptr : &data), false);
    pane->insertFromMimeData(kind == 0 ? nullptr : &data);
    QCOMPARE(pane->text(), Text("Hallo"));

    // Text that arrives only as HTML comes in as its plain text.
    QMimeData html;
    html.setHtml(QStringLiteral("<b>Welt</b>"));
    pane->moveCursor(QTextCursor::End);
    pane->insertFromMimeData(&html);
    QCOMPARE(pane->text(), Text("HalloWelt"));
}

// Ctrl+V and Shift+Insert into every pane while the clipboard is empty, as
// after a fresh start.
void TestPanes::pasteKeysWithAnEmptyClipboard() {
    AppFixture app;
    QGuiApplication::clipboard()->clear();
    app.setInput("abc");
    app.form1->Memo1->setFocus();
    app.form1->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(app.form1->Memo1, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(app.form1->Memo1, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(app.form1->Memo1->viewport(), Qt::MiddleButton);
    QCOMPARE(app.form1->Memo1->text(), Text("abc"));

    // Copying from an empty selection leaves the clipboard empty; pasting it
    // still inserts nothing.
    QTest::keyClick(app.form1->Memo1, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(app.form1->Memo1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(app.form1->Memo1->text(), Text("abc"));

    QGuiApplication::clipboard()->setText(QStringLiteral("de"));
    QTest::keyClick(app.form1->Memo1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(app.form1->Memo1->text(), Text("abcde"));
}

void TestPanes::longTextsReadBackWhole_data() {
    QTest::addColumn<QString>("text");
    const QString letters(30000, u'A');
    QTest::newRow("one long paragraph, no spaces") << letters;
    QTest::newRow("one long paragraph of words") << Words(30000, 1, nullptr);
    QTest::newRow("lines with CR LF") << Words(30000, 2, "\r\n");
    QTest::newRow("lone CR and lone LF") << Words(20000, 3, "\r") + Words(20000, 4, "\n");
    QTest::newRow("blank lines around a long one")
        << QStringLiteral("\r\n\r\n") + letters + QStringLiteral("\r\n\r\n\r\nEnde\r\n");
    QTest::newRow("short lines, then a long paragraph")
        << Words(9000, 5, "\n") + QStringLiteral("\n") + Words(20000, 6, nullptr);
    QTest::newRow("no-break spaces and Windows-1252 marks")
        << QString(9000, QChar(0xA0)) + QStringLiteral("\u20AC\u201E\u00DF") + QString(9000, u'x');
}

// Written by the program, pasted by the user, undone and redone: the pane
// reads back every character and every line break, and nothing more.
void TestPanes::longTextsReadBackWhole() {
    QFETCH(QString, text);
    AppFixture app;
    platform::Memo* pane = app.form1->Memo1;
    const Text bytes = platform::FromQString(text);
    const Text expected = AsPaneText(text);

    pane->setText(bytes);
    QVERIFY(pane->document()->blockCount() <= text.size() / 1000 + 2);
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(pane, QStringLiteral("Z"));
    QTest::keyClick(pane, Qt::Key_Backspace);
    QCOMPARE(pane->text(), expected);

    pane->clear();
    Paste(pane, text);
    QCOMPARE(pane->text(), expected);
    pane->undo();
    QCOMPARE(pane->text(), Text());
    pane->redo();
    QCOMPARE(pane->text(), expected);
}

// A long paragraph cut into blocks looks as if it were one: every display
// line but the last is as Qt would wrap the whole paragraph.
void TestPanes::seamsFallBetweenDisplayLines() {
    AppFixture app;
    platform::Memo* pane = app.form1->Memo1;
    const std::size_t columns = pane->columns();
    QVERIFY(columns > 10);

    pane->setText(Text(30000, 'A'));
    QVERIFY(ContinuationBlocks(pane) > 5);
    const QList<int> lines = LaidOutLines(pane);
    QCOMPARE(static_cast<std::size_t>(lines.size()), (30000 + columns - 1) / columns);
    for (int i = 0; i + 1 < lines.size(); ++i) QCOMPARE(static_cast<std::size_t>(lines[i]), columns);

    const QString words = Words(30000, 7, nullptr);
    const Text bytes = platform::FromQString(words);
    pane->setText(bytes);
    QVERIFY(ContinuationBlocks(pane) > 5);
    const std::vector<std::size_t> starts = lettrix::DisplayLineStarts(bytes, columns);
    const QList<int> laidOut = LaidOutLines(pane);
    QCOMPARE(static_cast<std::size_t>(laidOut.size()), starts.size());
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        QCOMPARE(static_cast<std::size_t>(laidOut[static_cast<qsizetype>(i)]), starts[i + 1] - starts[i]);
}

// Backspace at the start of a continuation block and Delete at the end of
// the block before each remove one character; Enter there makes one line
// break.
void TestPanes::editingAcrossASeam() {
    AppFixture app;
    platform::Memo* pane = app.form1->Memo1;
    Text text;
    for (int i = 0; i < 20000; ++i) text.push_back(static_cast<char>('a' + i % 26));
    pane->setText(text);
    const QTextBlock second = pane->document()->begin().next();
    QVERIFY(platform::IsContinuation(second));
    const int seam = second.position() - 1;  // characters before the seam

    QTextCursor cursor(second);
    pane->setTextCursor(cursor);
    QTest::keyClick(pane, Qt::Key_Backspace);
    Text expected = text;
    expected.erase(static_cast<std::size_t>(seam - 1), 1);
    QCOMPARE(pane->text(), expected);

    pane->setText(text);
    cursor = QTextCursor(pane->document()->begin());
    cursor.movePosition(QTextCursor::EndOfBlock);
    pane->setTextCursor(cursor);
    QTest::keyClick(pane, Qt::Key_Delete);
    expected = text;
    expected.erase(static_cast<std::size_t>(seam), 1);
    QCOMPARE(pane->text(), expected);

    pane->setText(text);
    pane->setTextCursor(QTextCursor(pane->document()->begin().next()));
    QTest::keyClick(pane, Qt::Key_Return);
    expected = text;
    expected.insert(static_cast<std::size_t>(seam), "\r\n");
    QCOMPARE(pane->text(), expected);
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pane->text(), text);
}

// A selection over a seam copies the characters on both sides, joined.
void TestPanes::copyAcrossASeam() {
    AppFixture app;
    platform::Memo* pane = app.form1->Memo1;
    Text text(20000, 'x');
    pane->setText(text);
    const QTextBlock second = pane->document()->begin().next();
    QVERIFY(platform::IsContinuation(second));
    QTextCursor cursor(pane->document());
    cursor.setPosition(second.position() - 4);
    cursor.setPosition(second.position() + 3, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    pane->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(6, u'x'));

    pane->selectAll();
    pane->copy();
    QCOMPARE(QGuiApplication::clipboard()->text().size(), qsizetype(20000));
}

void TestPanes::actionsRunUnderAWaitCursor() {
    AppFixture app;
    platform::Button button(app.form1.get());
    Qt::CursorShape during = Qt::ArrowCursor;
    button.onClick([&] {
        const QCursor* c = QGuiApplication::overrideCursor();
        during = c != nullptr ? c->shape() : Qt::ArrowCursor;
    });
    button.show();
    AppFixture::click(&button);
    QCOMPARE(during, Qt::WaitCursor);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

// A long text is held in blocks; a screen reader still sees the text itself:
// each line break one "\n", no break at the seams, offsets counted in it.
void TestPanes::screenReadersSeeTheTextExactly_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short, two lines") << QStringLiteral("Hallo\nWelt");
    QTest::newRow("70,000 characters, one paragraph") << Words(70000, 7, nullptr);
    QTest::newRow("70,000 characters, lines") << Words(70000, 8, "\n");
    QTest::newRow("one run of 20,000 letters") << QString(20000, u'E');
}

void TestPanes::screenReadersSeeTheTextExactly() {
    QFETCH(QString, text);
    AppFixture app;
    platform::Memo* pane = app.form1->Memo1;
    for (int way = 0; way < 2; ++way) {
        // Written by the program, then pasted by the user.
        if (way == 0) {
            app.setInput(platform::FromQString(QString(text).replace(u'\n', QStringLiteral("\r\n"))));
        } else {
            app.setInput("");
            Paste(pane, text);
        }
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pane);
        QVERIFY(iface != nullptr);
        QAccessibleTextInterface* reader = iface->textInterface();
        QVERIFY(reader != nullptr);
        QCOMPARE(reader->characterCount(), text.size());
        QCOMPARE(reader->text(0, -1), text);
        // Parts at and around the seams, and at the ends.
        std::mt19937 rng(static_cast<unsigned>(text.size()) + static_cast<unsigned>(way));
        for (int i = 0; i < 200; ++i) {
            const int start = static_cast<int>(rng() % static_cast<unsigned>(text.size() + 1));
            const int length = static_cast<int>(rng() % 40);
            QCOMPARE(reader->text(start, start + length), text.mid(start, length));
        }
        // The caret and the selection in the same offsets.
        const int at = static_cast<int>(text.size() * 2 / 3);
        reader->setCursorPosition(at);
        QCOMPARE(reader->cursorPosition(), at);
        reader->setSelection(0, at - 5, at);
        int start = 0, end = 0;
        reader->selection(0, &start, &end);
        QCOMPARE(std::make_pair(start, end), std::make_pair(at - 5, at));
        QCOMPARE(pane->textCursor().selectedText().replace(QChar(0x2029), u'\n').replace(QChar(0x2028), u'\n'),
                 text.mid(at - 5, 5));
        // A character and the hard line around an offset.
        QCOMPARE(reader->textAtOffset(at, QAccessible::CharBoundary, &start, &end), text.mid(at, 1));
        const QString line = reader->textAtOffset(at, QAccessible::ParagraphBoundary, &start, &end);
        const int lineStart = static_cast<int>(text.lastIndexOf(u'\n', at - 1) + 1);
        QCOMPARE(start, lineStart);
        QCOMPARE(line, text.mid(start, end - start));
        QVERIFY(end == text.size() || text[end - 1] == u'\n');
    }
}

// Through the accessible interface, as a screen reader's "set text" does:
// the pane then holds the text, in blocks when it is long, and reads it back.
void TestPanes::screenReadersEditTheText() {
    AppFixture app;
    platform::Memo* pane = app.form1->Memo1;
    QAccessibleEditableTextInterface* editor = QAccessible::queryAccessibleInterface(pane)->editableTextInterface();
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(pane)->textInterface();
    QVERIFY(editor != nullptr);
    const QString text = Words(70000, 9, nullptr);
    editor->replaceText(0, reader->characterCount(), text);
    QVERIFY(ContinuationBlocks(pane) > 0);
    QCOMPARE(pane->text(), AsPaneText(text));
    QCOMPARE(reader->text(0, -1), text);
    // An insertion with line breaks inside a continuation block: each break
    // is one, the seams stay none.
    const int at = 30001;
    editor->insertText(at, QStringLiteral("x\r\ny\nz"));
    const QString expected = text.left(at) + QStringLiteral("x\ny\nz") + text.mid(at);
    QCOMPARE(reader->text(0, -1), expected);
    QCOMPARE(pane->text(), AsPaneText(expected));
    editor->deleteText(at, at + 5);
    QCOMPARE(reader->text(0, -1), text);
    QVERIFY(pane->edited());
}

void TestPanes::aLongTextReplacedLeavesNoTrace_data() {
    QTest::addColumn<Way>("before");
    QTest::addColumn<Way>("after");
    QTest::addColumn<QString>("text");
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"set through the accessible interface", Way::Accessible},
                {"typed", Way::Typed},
                {"pasted", Way::Pasted},
                {"opened", Way::Opened}};
    const struct {
        const char* name;
        const char* text;
    } texts[] = {{"XY", "XY"}, {"CR LF XY", "\r\nXY"}, {"XY CR LF Z", "XY\r\nZ"}};
    for (const auto& text : texts)
        for (const auto& before : ways)
            for (const auto& after : ways)
                // Typing 9,000 characters one by one is slow; the long text
                // comes in by the other ways.
                if (before.way != Way::Typed)
                    QTest::addRow("9,000 x A %s, then %s %s", before.name, text.name, after.name)
                        << before.way << after.way << QString::fromLatin1(text.text);
}

// A screen reader's "set text" of a short text after a long one: the pane
// and the screen reader see the same text, caret included, and a later
// edit through the accessible interface changes exactly what it names.
void TestPanes::aLongTextReplacedLeavesNoTrace() {
    QFETCH(Way, before);
    QFETCH(Way, after);
    QFETCH(QString, text);
    AppFixture app;
    platform::Memo* pane = app.form1->Memo1;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pane);
    QAccessibleTextInterface* reader = iface->textInterface();
    QAccessibleEditableTextInterface* editor = iface->editableTextInterface();
    const QString read = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    ReplaceAll(pane, before, QString(9000, u'A'));
    QCOMPARE(reader->characterCount(), 9000);
    ReplaceAll(pane, after, text);
    QCOMPARE(pane->text(), AsPaneText(text));
    QCOMPARE(reader->text(0, -1), read);
    QCOMPARE(reader->characterCount(), read.size());
    // The caret: at the end of what was typed, pasted or set; at the start
    // of an opened text.
    QCOMPARE(reader->cursorPosition(), after == Way::Opened ? 0 : read.size());
    int start = -1, end = -1;
    QCOMPARE(reader->textAtOffset(0, QAccessible::CharBoundary, &start, &end), read.left(1));
    QCOMPARE(std::make_pair(start, end), std::make_pair(0, 1));

    // The last character replaced by "Q", the first one deleted.
    const qsizetype last = read.size() - 1;
    editor->replaceText(static_cast<int>(last), static_cast<int>(read.size()), QStringLiteral("Q"));
    const QString edited = read.left(last) + u'Q';
    QCOMPARE(reader->text(0, -1), edited);
    QCOMPARE(AsRead(pane->text()), edited);
    editor->deleteText(0, 1);
    QCOMPARE(reader->text(0, -1), edited.mid(1));
    QCOMPARE(AsRead(pane->text()), edited.mid(1));

    // Set again: the pane holds just that, and it is what the program
    // converts.
    editor->replaceText(0, reader->characterCount(), QStringLiteral("Q"));
    QCOMPARE(pane->text(), Text("Q"));
    QCOMPARE(reader->text(0, -1), QStringLiteral("Q"));
    AppFixture::click(app.form1->Button9);
    QCOMPARE(app.form1->Memo2->text(), Text("01010001 "));
    QCOMPARE(app.form1->Edit2->text(), Text("1"));
}

// Random edits of a long text with line breaks, through the accessible
// interface and the keys, over the seams and breaks between the pane's
// blocks: after each one the pane holds what a plain string edited alike
// holds, and the screen reader reads it, caret included.
void TestPanes::editsAcrossSeamsAndBreaks() {
    AppFixture app;
    platform::Memo* pane = app.form1->Memo1;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pane);
    QAccessibleTextInterface* reader = iface->textInterface();
    QAccessibleEditableTextInterface* editor = iface->editableTextInterface();
    std::mt19937 rng(30);
    const QString inserts[] = {QString(),
                               QStringLiteral("x"),
                               QStringLiteral("\r\n"),
                               QStringLiteral("ab\ncd"),
                               QStringLiteral("\nZ"),
                               Words(9000, 31, "\r\n"),
                               Words(10000, 32, nullptr),
                               QString(12000, u'E')};
    QString model = Words(20000, 33, nullptr) + u'\n' + Words(3000, 34, "\n") + u'\n' + QString(12000, u'E') +
                    QStringLiteral("\nEnde");
    pane->setText(platform::FromQString(QString(model).replace(u'\n', QStringLiteral("\r\n"))));
    pane->setFocus();
    for (int step = 0; step < 150; ++step) {
        // Where Qt joins blocks matters: the edits start and end as often
        // at the start of one of the pane's blocks (a line or a piece of a
        // long paragraph) as anywhere, and mostly span a few thousand
        // characters, so that the text stays long.
        std::vector<int> starts;
        int cuts = 0;
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            cuts += platform::IsContinuation(block) ? 1 : 0;
            starts.push_back(block.position() - cuts);
        }
        const int size = static_cast<int>(model.size());
        const auto near = [&](int from, int span) {
            if (rng() % 2 == 0) {
                const auto first = std::lower_bound(starts.begin(), starts.end(), from);
                const auto last = std::upper_bound(first, starts.end(), from + span);
                if (first != last) return first[static_cast<std::ptrdiff_t>(rng()) % (last - first)];
            }
            return std::min(size, from + static_cast<int>(rng() % static_cast<unsigned>(span + 1)));
        };
        int a = near(0, size);
        int b = a;
        switch (rng() % 3) {
            case 0: break;
            case 1: b = std::min(size, a + 1 + static_cast<int>(rng() % 3)); break;
            default: b = near(a, 5000); break;
        }
        const int op = static_cast<int>(rng() % 5);
        int caret = a;
        QString context;
        if (op == 0) {
            const QString& insert = inserts[rng() % std::size(inserts)];
            editor->replaceText(a, b, insert);
            const QString read = QString(insert).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const QString before = model;
            model.replace(a, b - a, read);
            // One undo takes the whole edit back, one redo does it again.
            if (step % 4 == 0 && before != model) {
                pane->undo();
                QCOMPARE(reader->text(0, -1), before);
                QCOMPARE(AsRead(pane->text()), before);
                pane->redo();
            }
            caret = a + static_cast<int>(read.size());
            context = QStringLiteral("replace [%1, %2) by %3 characters").arg(a).arg(b).arg(insert.size());
        } else if (op == 1 || op == 2) {
            // A key on a selection: a letter or Return replaces it.
            reader->setSelection(0, a, b);
            QTest::keyClick(pane, op == 1 ? Qt::Key_K : Qt::Key_Return);
            model.replace(a, b - a, op == 1 ? QStringLiteral("k") : QStringLiteral("\n"));
            caret = a + 1;
            context = QStringLiteral("key on [%1, %2)").arg(a).arg(b);
        } else {
            // Backspace or Delete, on a selection or on the character
            // before or after the caret.
            const bool back = op == 3;
            if (a == b) {
                reader->setCursorPosition(a);
                if (back && a > 0) --a;
                if (!back && b < model.size()) ++b;
            } else {
                reader->setSelection(0, a, b);
            }
            QTest::keyClick(pane, back ? Qt::Key_Backspace : Qt::Key_Delete);
            model.remove(a, b - a);
            caret = a;
            context = QStringLiteral("%1 [%2, %3)").arg(back ? "Backspace" : "Delete").arg(a).arg(b);
        }
        const QByteArray where = context.toUtf8();
        QVERIFY2(reader->text(0, -1) == model, where.constData());
        QVERIFY2(AsRead(pane->text()) == model, where.constData());
        QCOMPARE(reader->characterCount(), model.size());
        QCOMPARE(reader->cursorPosition(), caret);
    }
}

QTEST_MAIN(TestPanes)
#include "test_panes.moc"
