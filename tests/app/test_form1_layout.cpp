// SPDX-License-Identifier: GPL-3.0-or-later
// The placement of the main window's controls as it stands after start:
// each control's name, kind, parent, rectangle, caption, font, colours,
// accessible name and description, place in the tab order, enabled and shown,
// listed and compared with form1_layout.txt. A change to the placement
// changes that file in the same commit; LETTRIX_LAYOUT_OUT=<file> writes the
// listing the window has now.
//
// Listed are the window itself and the controls it places (the panel and
// all named controls in it, the status bar and its panels); controls that
// features add later in the menus or their own windows are not. A label
// sizes itself to its caption in the installed fonts: of a label, only its
// position is listed.
#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "app_fixture.h"

namespace {

QString Colour(const QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole role) {
    return palette.color(group, role).name(QColor::HexArgb);
}

QString Caption(const QWidget& w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
    if (const auto* l = qobject_cast<const QLabel*>(&w)) return l->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) return g->title();
    if (const auto* e = qobject_cast<const QLineEdit*>(&w)) return e->text();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(&w)) return m->toPlainText();
    return w.isWindow() ? w.windowTitle() : QString();
}

QString Line(const QWidget& w, int tabPosition) {
    const QRect r = w.geometry();
    const bool label = w.inherits("platform::Label");
    const QString rect = label ? QStringLiteral("%1,%2 (sized to caption)").arg(r.x()).arg(r.y())
                               : QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    const QFont& f = w.font();
    const QPalette& p = w.palette();
    QString caption = Caption(w);
    caption.replace(u'\n', QStringLiteral("\\n"));
    QStringList colours;
    for (const auto group : {QPalette::Active, QPalette::Disabled})
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::Base})
            colours << Colour(p, group, role);
    return QStringLiteral("%1 %2 in %3 at %4\n"
                          "  caption \"%5\"\n"
                          "  font %6 px%7 pt%8%9%10 spacing %11\n"
                          "  colours %12\n"
                          "  accessible \"%13\" \"%14\"\n"
                          "  tab %15 %16 %17 focus %18\n")
        .arg(w.objectName(), QString::fromLatin1(w.metaObject()->className()),
             w.parentWidget() != nullptr ? w.parentWidget()->objectName() : QStringLiteral("-"), rect, caption)
        .arg(f.family())
        .arg(f.pixelSize())
        .arg(f.pointSize())
        .arg(f.bold() ? QStringLiteral(" bold") : QString(), f.italic() ? QStringLiteral(" italic") : QString())
        .arg(f.letterSpacing())
        .arg(colours.join(u' '), w.accessibleName(), w.accessibleDescription())
        .arg(tabPosition)
        .arg(w.isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
             w.isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"))
        .arg(static_cast<int>(w.focusPolicy()));
}

// The window, then its placed controls in the order they were made.
QList<QWidget*> Placed(TForm1& form) {
    QList<QWidget*> out{&form, form.Panel1};
    for (QWidget* w : form.Panel1->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_"))) out << w;
    out << form.StatusBar1 << form.StatusBar1->findChildren<QWidget*>();
    return out;
}

QString Listing(TForm1& form) {
    const QList<QWidget*> placed = Placed(form);
    // Tab positions counted among the listed controls only, from the window
    // round its focus chain.
    QHash<QWidget*, int> tab;
    int position = 0;
    for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain())
        if (placed.contains(w) && (w->focusPolicy() & Qt::TabFocus) != 0) tab.insert(w, ++position);
    QString out;
    for (QWidget* w : placed) out += Line(*w, tab.value(w, 0));
    return out;
}

}  // namespace

class Form1LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void placementAsListed() {
        AppFixture app;
        const QString listing = Listing(*app.form1);
        const QByteArray out = qgetenv("LETTRIX_LAYOUT_OUT");
        if (!out.isEmpty()) {
            QFile file(QString::fromLocal8Bit(out));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(listing.toUtf8());
        }
        const QString path = QStringLiteral(LETTRIX_SOURCE_DIR "/tests/app/form1_layout.txt");
        QFile golden(path);
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("no %1").arg(path)));
        const QStringList expected = QString::fromUtf8(golden.readAll()).split(u'\n');
        const QStringList actual = listing.split(u'\n');
        // The first line that differs, with the control it belongs to.
        for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i) {
            if (expected[i] == actual[i]) continue;
            qsizetype head = i;
            while (head > 0 && actual[head].startsWith(u' ')) --head;
            QFAIL(qPrintable(QStringLiteral("line %1 (%2):\n  expected: %3\n  actual:   %4")
                                 .arg(i + 1)
                                 .arg(actual[head], expected[i], actual[i])));
        }
        QCOMPARE(actual.size(), expected.size());
    }
};

QTEST_MAIN(Form1LayoutTest)
#include "test_form1_layout.moc"
