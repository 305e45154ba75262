// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/CodeTables.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <optional>

#include "core/codes/ascii_codes.h"
#include "core/codes/braille.h"
#include "core/codes/morse.h"
#include "core/codes/polybius.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"
#include "core/graphic/picture_names.h"
#include "core/graphic/sheet_text.h"
#include "core/graphic/signal_tables.h"
#include "core/messages.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/Handbuch.h"
#include "platform/PictureCell.h"
#include "sheets/SheetDialogs.h"
#include "sheets/SignSheet.h"

using lettrix::Text;
using lettrix::TextView;

namespace {

QString Q(TextView text) { return platform::ToQString(text); }

QString Trimmed(TextView text) { return Q(text).trimmed(); }

QTableWidget* NewTable(const QString& name, const QStringList& columns, int rows) {
    auto* table = new QTableWidget(rows, static_cast<int>(columns.size()));
    table->setObjectName(name);
    table->setAccessibleName(name);
    table->setHorizontalHeaderLabels(columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    // Every column as wide as its header and cells, none clipped.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

void SetCell(QTableWidget* table, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    table->setItem(row, column, item);
}

// A Polybius square: rows and columns numbered from 1, each cell the
// symbols whose pair names it.
QTableWidget* PolybiusSquare(const QString& name, int size, TextView (*pair)(char)) {
    auto* table = NewTable(name, {}, size);
    table->setColumnCount(size);
    QStringList numbers;
    for (int i = 1; i <= size; ++i) numbers << QString::number(i);
    table->setHorizontalHeaderLabels(numbers);
    table->setVerticalHeaderLabels(numbers);
    table->verticalHeader()->show();
    for (TextView symbols : {TextView("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), TextView("0123456789")})
        for (char c : symbols) {
            const TextView p = pair(c);
            if (p.size() < 2) continue;
            const int row = p[0] - '1', column = p[1] - '1';
            QTableWidgetItem* item = table->item(row, column);
            if (item == nullptr)
                SetCell(table, row, column, QString(QChar(c)));
            else
                item->setText(item->text() + QStringLiteral("/") + QChar(c));
        }
    return table;
}

QString CharacterName(char c) { return c == ' ' ? QStringLiteral("Leerzeichen") : Q(TextView(&c, 1)); }

// The character column of the ASCII page: the character, or the name of a
// code that prints nothing. DEL (127) and the five codes of 128-159 that
// Windows-1252 leaves unassigned are the control codes of ISO 6429 (C1),
// named by their abbreviations there.
QString AsciiCharacterCell(unsigned char v) {
    switch (v) {
        case 0x7F: return QStringLiteral("Steuerzeichen DEL (L\u00F6schen)");
        case 0x81: return QStringLiteral("Steuerzeichen HOP (nicht belegt)");
        case 0x8D: return QStringLiteral("Steuerzeichen RI (nicht belegt)");
        case 0x8F: return QStringLiteral("Steuerzeichen SS3 (nicht belegt)");
        case 0x90: return QStringLiteral("Steuerzeichen DCS (nicht belegt)");
        case 0x9D: return QStringLiteral("Steuerzeichen OSC (nicht belegt)");
        case 0xA0: return QStringLiteral("gesch\u00FCtztes Leerzeichen");
        case 0xAD: return QStringLiteral("weicher Trennstrich");
        default: return CharacterName(static_cast<char>(v));
    }
}

// A sign of a picture family as a key: its picture (or, without one, its
// character) above its character and code.
class SignKey : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            animateClick();
            return;
        }
        QToolButton::keyPressEvent(event);
    }
};

}  // namespace

TCodeTables::TCodeTables(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("CodeTables"));
    setWindowTitle(QStringLiteral("Code-Tafeln"));
    platform::AddHandbuchKey(this, QStringLiteral("code-tafeln.html"));
    resize(1120, 720);  // every page's tab in sight
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("CodeTablePages"));
    pages_->setAccessibleName(QStringLiteral("Code-Tafeln"));
    layout->addWidget(pages_);

    pages_->addTab(PolybiusSquare(QStringLiteral("Polybius 5 x 5"), 5, &lettrix::Polybius5Pair),
                   QStringLiteral("Polybius 5 \u00D7 5"));
    pages_->addTab(PolybiusSquare(QStringLiteral("Polybius 6 x 6"), 6, &lettrix::Polybius6Pair),
                   QStringLiteral("Polybius 6 \u00D7 6"));

    // The program's two lists, and beside them the standard alphabets.
    const TextView spelled = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC4\xD6\xDC\xDF";
    auto* spelling =
        NewTable(QStringLiteral("Buchstabier-Alphabete"),
                 {QStringLiteral("Buchstabe"), QStringLiteral("International"), QStringLiteral("Deutsch"),
                  QStringLiteral("ICAO"), QStringLiteral("DIN 5009 (1983)"), QStringLiteral("DIN 5009:2022")},
                 static_cast<int>(spelled.size()));
    for (int i = 0; i < static_cast<int>(spelled.size()); ++i) {
        const char c = spelled[static_cast<std::size_t>(i)];
        const lettrix::SpellingWords words = lettrix::SpellingWordsOf(c);
        SetCell(spelling, i, 0, Q(TextView(&c, 1)));
        SetCell(spelling, i, 1, Trimmed(words.international));
        SetCell(spelling, i, 2, Trimmed(words.german));
        int column = 3;
        for (auto list :
             {lettrix::SpellingList::Icao, lettrix::SpellingList::Din5009, lettrix::SpellingList::Din5009of2022})
            SetCell(spelling, i, column++, Trimmed(lettrix::SpellingWordIn(list, c)));
    }
    pages_->addTab(spelling, QStringLiteral("Buchstabier-Alphabete"));

    // The letters case, then the figures case of ITA2 (the CCITT-2 groups
    // after FIGS; CCITT-1 shares its digits' groups with letters), then the
    // control groups.
    const TextView teleprinterCharacters = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-?:().,'=/+\x07";
    struct Control {
        const char* name;
        const char* ccitt2;
        const char* ccitt1;
    };
    const Control controls[] = {{"Buchstaben (LTRS)", "11111", "10000"},
                                {"Ziffern (FIGS)", "11011", "01000"},
                                {"Wagenr\u00FCcklauf (CR)", "00010", ""},
                                {"Zeilenvorschub (LF)", "01000", ""},
                                {"Wer da? (WRU)", "", ""}};
    const int teleprinterRows = static_cast<int>(teleprinterCharacters.size() + std::size(controls));
    auto* teleprinter = NewTable(QStringLiteral("Fernschreib-Codes"),
                                 {QStringLiteral("Zeichen"), QStringLiteral("CCITT-2"),
                                  QStringLiteral("CCITT-2 gespiegelt"), QStringLiteral("CCITT-1")},
                                 teleprinterRows);
    for (int i = 0; i < static_cast<int>(teleprinterCharacters.size()); ++i) {
        const char c = teleprinterCharacters[static_cast<std::size_t>(i)];
        const bool figure = (c < 'A' || c > 'Z') && c != ' ';
        auto group = [&](lettrix::TeleprinterCode code) {
            const TextView letters = lettrix::TeleprinterGroup(code, c);
            if (!letters.empty() || !figure) return Q(letters);
            const TextView figures = lettrix::TeleprinterFigureGroup(code, c);
            return figures.empty() ? QString() : QStringLiteral("FIGS + %1").arg(Q(figures));
        };
        SetCell(teleprinter, i, 0, c == '\x07' ? QStringLiteral("Klingel (BELL)") : CharacterName(c));
        SetCell(teleprinter, i, 1, group(lettrix::TeleprinterCode::Ccitt2));
        SetCell(teleprinter, i, 2, group(lettrix::TeleprinterCode::Ccitt2Mirrored));
        SetCell(teleprinter, i, 3, Q(lettrix::TeleprinterGroup(lettrix::TeleprinterCode::Ccitt1, c)));
    }
    for (std::size_t k = 0; k < std::size(controls); ++k) {
        const int row = static_cast<int>(teleprinterCharacters.size() + k);
        QString ccitt2 = QString::fromLatin1(controls[k].ccitt2);
        if (ccitt2.isEmpty()) ccitt2 = QStringLiteral("FIGS + 10010");
        QString mirrored = ccitt2;
        std::reverse(mirrored.end() - 5, mirrored.end());
        SetCell(teleprinter, row, 0, QString::fromUtf8(controls[k].name));
        SetCell(teleprinter, row, 1, ccitt2);
        SetCell(teleprinter, row, 2, mirrored);
        SetCell(teleprinter, row, 3, QString::fromLatin1(controls[k].ccitt1));
    }
    pages_->addTab(teleprinter, QStringLiteral("Fernschreib-Codes"));

    auto* ascii = NewTable(QStringLiteral("ASCII-Code"),
                           {QStringLiteral("Zeichen"), QStringLiteral("Dezimal"), QStringLiteral("Hexadezimal"),
                            QStringLiteral("Bin\u00E4r")},
                           256 - 32);
    for (int v = 32; v < 256; ++v) {
        const char c = static_cast<char>(v);
        const TextView one(&c, 1);
        SetCell(ascii, v - 32, 0, AsciiCharacterCell(static_cast<unsigned char>(v)));
        SetCell(ascii, v - 32, 1, Trimmed(lettrix::AsciiColumn(one, 1, false)));
        SetCell(ascii, v - 32, 2, Trimmed(lettrix::AsciiColumn(one, 1, true)));
        SetCell(ascii, v - 32, 3, Trimmed(lettrix::EncodeBinary(one)));
    }
    pages_->addTab(ascii, QStringLiteral("ASCII-Code"));

    for (int family :
         {lettrix::kFamilyMorse, lettrix::kFamilyBraille, lettrix::kFamilySemaphore, lettrix::kFamilyFlags})
        pages_->addTab(signPage(family), Q(lettrix::FamilyTitle(family)));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    print_ = new QPushButton(QStringLiteral("&Drucken\u2026"), this);
    print_->setObjectName(QStringLiteral("PrintTable"));
    print_->setAccessibleName(QStringLiteral("Tafel drucken"));
    connect(print_, &QPushButton::clicked, this, [this] { platform::RunGuarded([this] { PrintPage(); }); });
    buttons->addWidget(print_);
    // Closing without the keyboard's Escape or the title bar.
    close_ = new QPushButton(QStringLiteral("&Schlie\u00DFen"), this);
    close_->setObjectName(QStringLiteral("CloseTables"));
    close_->setAccessibleName(QStringLiteral("Code-Tafeln schlie\u00DFen"));
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    // Qt's own buttons: the tab bar's arrows and the tables' corner, which
    // selects the whole table.
    for (auto* button : findChildren<QAbstractButton*>()) {
        if (!button->accessibleName().isEmpty()) continue;
        if (button->objectName() == QStringLiteral("ScrollLeftButton"))
            button->setAccessibleName(QStringLiteral("Vorige Seiten zeigen"));
        else if (button->objectName() == QStringLiteral("ScrollRightButton"))
            button->setAccessibleName(QStringLiteral("Weitere Seiten zeigen"));
        else if (button->inherits("QTableCornerButton"))
            button->setAccessibleName(QStringLiteral("Ganze Tafel markieren"));
    }
}

QString TCodeTables::pageHtml(int index) const {
    const auto* table = qobject_cast<const QTableWidget*>(pages_->widget(index));
    if (table == nullptr) return {};
    QString html = QStringLiteral("<h2>%1</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr>")
                       .arg(pages_->tabText(index).toHtmlEscaped());
    const bool rowHeads = table->verticalHeader()->isVisible();
    if (rowHeads) html += QStringLiteral("<th></th>");
    for (int c = 0; c < table->columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>").arg(table->horizontalHeaderItem(c)->text().toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (int r = 0; r < table->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        if (rowHeads) html += QStringLiteral("<th>%1</th>").arg(table->verticalHeaderItem(r)->text().toHtmlEscaped());
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            html += QStringLiteral("<td align=\"center\">%1</td>")
                        .arg(item != nullptr ? item->text().toHtmlEscaped() : QString());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void TCodeTables::PrintPage() {
    const int index = pages_->currentIndex();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setDocName(QStringLiteral("Code-Tafel"));
    const QString html = pageHtml(index);
    if (!html.isEmpty()) {
        QTextDocument document;
        document.setHtml(html);
        platform::CurrentSheetDialogs().preview(this, printer, [&](QPrinter& target) { document.print(&target); });
        return;
    }
    // A picture family: every sign of the family, each with its character,
    // or as an exercise; the same choices as the sheets of "Pictavo".
    const int family = pages_->widget(index)->property("family").toInt();
    platform::SheetSettings settings;
    settings.options.labels = true;
    settings.options.title = true;
    settings.title = Q(lettrix::FamilyTitle(family));
    if (!platform::CurrentSheetDialogs().chooseSettings(this, settings)) return;
    std::optional<platform::SignSheet> sheet;
    {
        platform::BusyCursor busy;
        sheet.emplace(family, lettrix::signal_codes::kSignalCharacters, settings);
    }
    printer.setPageLayout(platform::SheetPageLayout(settings.page()));
    printer.setFullPage(true);
    platform::CurrentSheetDialogs().preview(this, printer, [&](QPrinter& target) { sheet->paint(target); });
}

QWidget* TCodeTables::signPage(int family) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("SignPage%1").arg(family));
    scroll->setAccessibleName(Q(lettrix::FamilyTitle(family)));
    scroll->setProperty("family", family);
    auto* keys = new QWidget;
    auto* grid = new QGridLayout(keys);
    // The pictures' characters, then those the written code has besides.
    const Text characters = lettrix::FamilyCharacters(family);
    int index = 0;
    for (char c : characters) {
        Text code;
        if (family == lettrix::kFamilyMorse) code = lettrix::EncodeMorse(TextView(&c, 1));
        if (family == lettrix::kFamilyBraille) code = lettrix::EncodeBrailleDots(TextView(&c, 1));
        auto* key = new SignKey(keys);
        key->setObjectName(
            QStringLiteral("Sign%1_%2").arg(family).arg(static_cast<int>(static_cast<unsigned char>(c))));
        // A character without a sign of this family says so, on the key and
        // to a screen reader.
        const bool signal = lettrix::HasOwnSign(family, c);
        key->setAccessibleName(Q(lettrix::messages::SpokenSign(c, signal)));
        QString caption = CharacterName(c);
        if (!code.empty()) caption += QStringLiteral("\n") + Trimmed(code);
        if (!signal) caption += QStringLiteral("\nkein Signal");
        key->setText(caption);
        try {
            const QImage picture =
                platform::LoadBitmapFile(lettrix::PictureName(family, static_cast<unsigned char>(c)));
            key->setIcon(QIcon(QPixmap::fromImage(picture)));
            key->setIconSize(picture.size());
            key->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        } catch (const platform::Error&) {
            key->setToolButtonStyle(Qt::ToolButtonTextOnly);  // no picture: the character alone
        }
        key->setFocusPolicy(Qt::StrongFocus);
        key->setMinimumSize(72, 48);
        connect(key, &QToolButton::clicked, this, [this, c] { signClicked(c); });
        grid->addWidget(key, index / 9, index % 9);
        ++index;
    }
    scroll->setWidget(keys);
    scroll->setWidgetResizable(true);
    return scroll;
}

void TCodeTables::signClicked(char c) {
    if (onSign_) onSign_(c);
}

void TCodeTables::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
