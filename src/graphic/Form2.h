// The graphic code window "Pictavo": the text as a grid of pictures.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "app/WorkingState.h"
#include "platform/Controls.h"

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(lettrix::WorkingState& state, QWidget* parent = nullptr);

    platform::BitBtn* BitBtn1 = nullptr;  // Close
    platform::GroupBox* GroupBox1 = nullptr;
    platform::BitBtn* BitBtn2 = nullptr;  // "Code eintragen"

    std::array<platform::Label*, 26> LetterLabels{};

    void FormCreate();
    void BitBtn2Click();

private:
    lettrix::WorkingState& state_;
};
