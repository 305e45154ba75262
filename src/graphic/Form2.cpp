// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphic/Form2.h"

#include <QKeyEvent>
#include <QPrinter>
#include <QScrollBar>
#include <array>
#include <optional>
#include <vector>

#include "core/graphic/sheet_text.h"
#include "core/messages.h"
#include "platform/ClientScroller.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/Fonts.h"
#include "platform/Handbuch.h"
#include "sheets/SheetDialogs.h"
#include "signs/SignPainter.h"

using platform::BitBtn;

TForm2::TForm2(lettrix::WorkingState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Pictavo"));
    platform::AddHandbuchKey(this, QStringLiteral("pictavo.html"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(platform::PixelFont(QStringLiteral("MS Sans Serif"), 11));
    move(279, 155);
    resize(1650, 863);

    BitBtn1 = new BitBtn(this, BitBtn::Kind::Close);
    platform::Place(BitBtn1, "BitBtn1", 1488, 832, 147, 25);
    GroupBox1 = new platform::GroupBox(this);
    platform::Place(GroupBox1, "GroupBox1", 8, 8, 1633, 817);
    GroupBox1->setCaption(QStringLiteral("Flaggenzeichen"));
    BitBtn2 = new BitBtn(this, BitBtn::Kind::All);
    platform::Place(BitBtn2, "BitBtn2", 1328, 832, 145, 25);
    BitBtn2->setCaption(QStringLiteral("Code eintragen"));
    BitBtn2->onClick([this] { BitBtn2Click(); });
    setTabOrder(BitBtn1, BitBtn2);
    // Printing and saving, on the buttons' row left of "Code eintragen".
    PrintButton = new platform::Button(this);
    platform::Place(PrintButton, "PrintButton", 1008, 832, 145, 25);
    PrintButton->setCaption(QStringLiteral("&Drucken\u2026"));
    PrintButton->onClick([this] { PrintClick(); });
    ExportButton = new platform::Button(this);
    platform::Place(ExportButton, "ExportButton", 1168, 832, 145, 25);
    ExportButton->setCaption(QStringLiteral("E&xportieren\u2026"));
    ExportButton->onClick([this] { ExportClick(); });
    setTabOrder(BitBtn2, PrintButton);
    setTabOrder(PrintButton, ExportButton);

    platform::RunGuarded([this] { FormCreate(); });
    // On a screen smaller than the window, the controls scroll.
    new platform::ClientScroller(this, size());
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace {

// A cell that shows no character: the placeholder, named so for a screen
// reader (rather than by its file).
void ShowEmpty(platform::PictureCell& cell, platform::PictureCache& pictures) {
    cell.loadFromFile(lettrix::kPlaceholderPicture, pictures);
    cell.setAccessibleName(platform::ToQString(lettrix::messages::kSpokenEmptyCell));
}

}  // namespace

void TForm2::FormCreate() {
    for (int i = 0; i < lettrix::kPictureColumns; ++i) {
        auto* label = new platform::Label(GroupBox1);
        label->setGeometry(45 + 61 * i, 15, 30, 20);
        label->setFont(platform::PointFont(QStringLiteral("Courier New"), 8, true));
        platform::SetTextColour(label, Qt::black);
        label->setCaption(QString(QChar(u'A' + i)));
        label->setObjectName(QStringLiteral("LetterLabel%1").arg(i));
        label->show();
        LetterLabels[static_cast<std::size_t>(i)] = label;
    }
    // The cells one by one, each with the placeholder; when it cannot be
    // loaded the error ends the creation here and no further cell is made.
    platform::PictureCache pictures;
    CellIndex = 0;
    for (int row = 0; row < lettrix::kPictureRows; ++row) {
        for (int column = 0; column < lettrix::kPictureColumns; ++column) {
            auto* cell = new platform::PictureCell(GroupBox1);
            CodeImages[static_cast<std::size_t>(CellIndex)] = cell;
            cell->setObjectName(QStringLiteral("CodeImage%1").arg(CellIndex));
            cell->setGeometry(21 + 61 * column, 35 + 65 * row, 59, 59);
            cell->show();
            ShowEmpty(*cell, pictures);
            ++CellIndex;
        }
    }
}

void TForm2::showFamily(int family) {
    const lettrix::TextView title = lettrix::FamilyTitle(family);
    if (!title.empty()) GroupBox1->setCaption(platform::ToQString(title));
    BitBtn2->setEnabled(true);
    if (shownFamily_ != 0 && shownFamily_ != family) {
        shownFamily_ = 0;
        shownText_.clear();
        for (int i = 0; i < lettrix::kPictureColumns; ++i)
            LetterLabels[static_cast<std::size_t>(i)]->setCaption(QString(QChar(u'A' + i)));
        platform::PictureCache pictures;
        for (CellIndex = 0; CellIndex < lettrix::kPictureCellCount; ++CellIndex)
            if (platform::PictureCell* cell = CodeImages[static_cast<std::size_t>(CellIndex)])
                ShowEmpty(*cell, pictures);
    }
    // Ready: the focus on "Code eintragen".
    BitBtn2->setFocus();
}

void TForm2::BitBtn2Click() {
    if (prepareCodeEntry_) prepareCodeEntry_();
    BitBtn2->setEnabled(false);
    shownFamily_ = 0;
    shownText_.clear();
    for (int i = 0; i < lettrix::kPictureColumns; ++i)
        LetterLabels[static_cast<std::size_t>(i)]->setCaption(QString::number(i + 1));
    // Every file is decoded once for the whole pass, however often it is
    // asked for. Cells never created (a failed start-up) are left out.
    platform::PictureCache pictures;
    for (CellIndex = 0; CellIndex < lettrix::kPictureCellCount; ++CellIndex)
        if (platform::PictureCell* cell = CodeImages[static_cast<std::size_t>(CellIndex)]) ShowEmpty(*cell, pictures);
    const int family = state_.GraphicMode;
    if (family < lettrix::kFamilyFlags || family > lettrix::kFamilyMorse) return;
    // Any text the user edited: a small letter shows its capital's sign, a
    // sign of the code the picture set lacks is drawn, and a character
    // without a sign in the family shows "kein Signal" (unless the folder
    // has a picture by its name), named once in a warning afterwards; a line
    // break (CR, LF or both) is named once. Each cell is named for a screen
    // reader by its character.
    const lettrix::TextView text = lettrix::TextView(state_.WorkText).substr(0, lettrix::kPictureCellCount);
    std::vector<char> withoutSign;
    std::array<bool, 256> named{};
    std::array<QImage, 256> drawn;
    std::array<QImage, 256> noSignal;
    for (CellIndex = 0; CellIndex < lettrix::kPictureCellCount; ++CellIndex) {
        platform::PictureCell* cell = CodeImages[static_cast<std::size_t>(CellIndex)];
        if (cell == nullptr) continue;
        if (static_cast<std::size_t>(CellIndex) >= text.size()) {
            ShowEmpty(*cell, pictures);
            continue;
        }
        const char c = text[static_cast<std::size_t>(CellIndex)];
        const lettrix::CellSign sign = lettrix::CellSignOf(family, c);
        const lettrix::Text name = lettrix::PictureName(family, lettrix::Byte(sign.character));
        bool signal = true;
        if (sign.kind == lettrix::CellSignKind::Picture || platform::PictureFileExists(name)) {
            cell->loadFromFile(name, pictures);
            // The picture set's own "kein Signal" (the flags' space and marks).
            signal = sign.kind != lettrix::CellSignKind::Picture || lettrix::HasOwnSign(family, sign.character);
        } else if (sign.kind == lettrix::CellSignKind::OwnSign) {
            QImage& picture = drawn[lettrix::Byte(sign.character)];
            if (picture.isNull()) picture = signs::DrawSign(family, sign.character);
            cell->showDrawn(name, picture);
        } else {
            const char line = c == '\r' ? '\n' : c;
            if (!named[lettrix::Byte(line)]) {
                named[lettrix::Byte(line)] = true;
                withoutSign.push_back(line);
            }
            QImage& picture = noSignal[lettrix::Byte(c)];
            if (picture.isNull()) picture = signs::DrawNoSignal(family, c);
            cell->showDrawn(name, picture);
            signal = false;
        }
        cell->setAccessibleName(platform::ToQString(lettrix::messages::SpokenSign(c, signal)));
    }
    shownFamily_ = family;
    shownText_ = lettrix::Text(text);
    // On a screen smaller than the window the focus, passed on from the
    // button just disabled, has scrolled to the buttons: the pictures the
    // user asked for begin at the top left.
    if (auto* scroller = findChild<platform::ClientScroller*>()) {
        scroller->horizontal()->setValue(0);
        scroller->vertical()->setValue(0);
    }
    if (!withoutSign.empty())
        platform::MessageBoxWarning(
            platform::ToQString(lettrix::messages::NoSignInFamily(lettrix::FamilyTitle(family), withoutSign)));
}

namespace {

// A title longer than three lines is cut on the sheet; the user is told.
void WarnOfCutTitle(const platform::SignSheet& sheet, const platform::SheetSettings& settings) {
    bool cut = false;
    if (settings.options.title) sheet.titleLines(settings.page(), &cut);
    if (cut)
        platform::MessageBoxWarning(QStringLiteral(
            "Der Titel ist l\u00E4nger als drei Zeilen und endet auf dem Bogen mit \u201E\u2026\u201C."));
}

}  // namespace

bool TForm2::chooseSheetSettings() {
    if (shownFamily_ == 0 || shownText_.empty()) {
        platform::MessageBoxWarning(QStringLiteral(
            "Das Raster zeigt noch keine Zeichen. Bitte zuerst \u201ECode eintragen\u201C w\u00E4hlen."));
        return false;
    }
    // The title follows the family shown unless the user typed one.
    if (sheetSettings_.title.isEmpty() || sheetSettings_.title == familyTitle_) {
        familyTitle_ = platform::ToQString(lettrix::FamilyTitle(shownFamily_));
        sheetSettings_.title = familyTitle_;
    }
    return platform::CurrentSheetDialogs().chooseSettings(this, sheetSettings_);
}

void TForm2::PrintClick() {
    platform::RunGuarded([this] {
        if (!chooseSheetSettings()) return;
        std::optional<platform::SignSheet> sheet;
        {
            platform::BusyCursor busy;
            sheet.emplace(shownFamily_, shownText_, sheetSettings_);
        }
        WarnOfCutTitle(*sheet, sheetSettings_);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(platform::SheetPageLayout(sheetSettings_.page()));
        printer.setFullPage(true);
        printer.setDocName(QStringLiteral("Pictavo"));
        platform::CurrentSheetDialogs().preview(this, printer, [&](QPrinter& target) { sheet->paint(target); });
    });
}

void TForm2::ExportClick() {
    platform::RunGuarded([this] {
        if (!chooseSheetSettings()) return;
        const QString path = platform::CurrentSheetDialogs().chooseExportFile(this);
        if (path.isEmpty()) return;
        std::optional<platform::SignSheet> sheet;
        QString olderPages;
        {
            platform::BusyCursor busy;
            sheet.emplace(shownFamily_, shownText_, sheetSettings_);
            sheet->write(path, &olderPages);
        }
        WarnOfCutTitle(*sheet, sheetSettings_);
        if (!olderPages.isEmpty()) platform::MessageBoxWarning(olderPages);
    });
}
