// SPDX-License-Identifier: GPL-3.0-or-later
// "Enigma-Maschine": the key (model, reflector, rotors, rings, start, plugs),
// the rotor windows, a lamp board and a keyboard. A letter typed or clicked
// steps the rotors and lights its lamp (Escape closes the window); "Text verschlüsseln" enciphers a
// whole text from the start position and hands it on in groups of five.
#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "core/ciphers/enigma_machine.h"
#include "core/text.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class EnigmaWindow : public QWidget {
    Q_OBJECT
public:
    // `text` gives the text "Text verschlüsseln" enciphers; `result` takes the
    // enciphered text and the key it was enciphered with.
    EnigmaWindow(std::function<lettrix::Text()> text,
                 std::function<void(lettrix::Text result, const QString& key)> result, QWidget* parent = nullptr);
    ~EnigmaWindow() override;

    // Presses the key of a letter (0-25): rotors step, its lamp lights.
    // Returns the lamp's letter, or -1 when the key is not valid.
    int press(int letter);
    // The key the settings describe; false (and the reason shown) when the
    // model cannot take it.
    bool readKey(lettrix::EnigmaKey& key);
    // Sets the controls to `key` and the rotors to its start.
    void showKey(const lettrix::EnigmaKey& key);

    QComboBox* Model = nullptr;
    QComboBox* Reflector = nullptr;
    std::array<QComboBox*, 4> Rotors{};  // left to right; [0] the M4's Greek rotor
    QLineEdit* Rings = nullptr;
    QLineEdit* Start = nullptr;
    QLineEdit* Plugs = nullptr;
    QLabel* Problem = nullptr;              // why the key cannot be used
    std::array<QLabel*, 4> Windows{};       // the letters in the rotor windows
    QWidget* Keyboard = nullptr;            // lamp board and keys; takes the typed letters
    std::array<QLabel*, 26> Lamps{};        // by letter
    std::array<QPushButton*, 26> Keys{};    // by letter
    QLineEdit* Typed = nullptr;             // the letters pressed
    QLineEdit* Lit = nullptr;               // the lamps lit, in groups of five
    QLineEdit* UsedKey = nullptr;           // the whole key of the last text enciphered
    QPushButton* EncipherButton = nullptr;  // "Text verschlüsseln"
    QPushButton* DailyKeyButton = nullptr;  // "Zufälliger Tagesschlüssel"
    QPushButton* ResetButton = nullptr;     // "Grundstellung"
    int litLamp() const { return lit_; }
    // The colours of a lamp's glass and of its letter, dark or lit.
    static QColor lampGlass(bool lit);
    static QColor lampLetter(bool lit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void modelChanged();
    void settingsChanged();
    void lightLamp(int letter);
    void showWindows();
    void encipherText();
    QString keyText(const lettrix::EnigmaKey& key) const;

    std::function<lettrix::Text()> text_;
    std::function<void(lettrix::Text, const QString&)> result_;
    std::unique_ptr<lettrix::EnigmaMachine> machine_;
    bool updating_ = false;
    int lit_ = -1;
    std::size_t typed_ = 0;
    unsigned long long dailyKeys_ = 0;
};
