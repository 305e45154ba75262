// The graphic code window "Pictavo": the text as a grid of pictures.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "app/WorkingState.h"
#include "core/graphic/picture_names.h"
#include "platform/Controls.h"
#include "platform/PictureCell.h"

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(lettrix::WorkingState& state, QWidget* parent = nullptr);

    platform::BitBtn* BitBtn1 = nullptr;  // Close
    platform::GroupBox* GroupBox1 = nullptr;
    platform::BitBtn* BitBtn2 = nullptr;  // "Code eintragen"

    // Column labels: "A" to "Z" after creation, "1" to "26" once the grid
    // has been filled.
    std::array<platform::Label*, lettrix::kPictureColumns> LetterLabels{};
    // The grid: cell n in row n / 26, column n % 26. When the placeholder
    // cannot be loaded at start-up the cells after the failing one are never
    // created and stay null.
    std::array<platform::PictureCell*, lettrix::kPictureCellCount> CodeImages{};
    // The running cell index while the cells are created and filled; 312
    // after a complete pass.
    std::int32_t CellIndex = 0;

    void FormCreate();
    // "Code eintragen": the first 312 characters of WorkText as pictures of
    // the family GraphicMode chooses.
    void BitBtn2Click();

protected:
    // Escape hides the window, as "Schließen" does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    lettrix::WorkingState& state_;
};
