#include "graphic/Form2.h"

#include <QKeyEvent>

#include "platform/ClientScroller.h"
#include "platform/Dialogs.h"

using platform::BitBtn;

TForm2::TForm2(lettrix::WorkingState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Pictavo"));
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
            cell->loadFromFile(lettrix::kPlaceholderPicture, pictures);
            ++CellIndex;
        }
    }
}

void TForm2::BitBtn2Click() {
    BitBtn2->setEnabled(false);
    for (int i = 0; i < lettrix::kPictureColumns; ++i)
        LetterLabels[static_cast<std::size_t>(i)]->setCaption(QString::number(i + 1));
    // Every file is decoded once for the whole pass, however often it is
    // asked for. Cells never created (a failed start-up) are left out.
    platform::PictureCache pictures;
    for (CellIndex = 0; CellIndex < lettrix::kPictureCellCount; ++CellIndex)
        if (platform::PictureCell* cell = CodeImages[static_cast<std::size_t>(CellIndex)])
            cell->loadFromFile(lettrix::kPlaceholderPicture, pictures);
    const int family = state_.GraphicMode;
    if (family < lettrix::kFamilyFlags || family > lettrix::kFamilyMorse) return;
    const std::vector<lettrix::Text> names = lettrix::CellPictureNames(family, state_.WorkText);
    for (CellIndex = 0; CellIndex < lettrix::kPictureCellCount; ++CellIndex)
        if (platform::PictureCell* cell = CodeImages[static_cast<std::size_t>(CellIndex)])
            cell->loadFromFile(names[static_cast<std::size_t>(CellIndex)], pictures);
}
