// SPDX-License-Identifier: GPL-3.0-or-later
#include "ciphers/EnigmaWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <random>

#include "core/codes/code_table.h"
#include "core/messages.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/Handbuch.h"

using lettrix::EnigmaKey;
using lettrix::EnigmaModel;
using lettrix::EnigmaReflector;
using lettrix::EnigmaRotor;
using lettrix::Text;

namespace {

// The rows of the machine's keyboard and lamp board.
constexpr const char* kRows[] = {"QWERTZUIO", "ASDFGHJK", "PYXCVBNML"};

QString Letter(int c) { return QString(QChar('A' + c)); }

// A lamp's glass and letter, dark or lit; either letter stands out from its
// glass by far more than 4.5:1, and bold.
QString LampStyle(bool lit) {
    return QStringLiteral("QLabel { border: 1px solid #555; border-radius: 14px; font-weight: bold; "
                          "background: %1; color: %2; }")
        .arg(EnigmaWindow::lampGlass(lit).name(), EnigmaWindow::lampLetter(lit).name());
}

}  // namespace

EnigmaWindow::EnigmaWindow(std::function<Text()> text, std::function<void(Text, const QString&)> result,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), text_(std::move(text)), result_(std::move(result)) {
    setObjectName(QStringLiteral("EnigmaWindow"));
    setWindowTitle(QStringLiteral("Enigma-Maschine"));
    platform::AddHandbuchKey(this, QStringLiteral("chiffren.html"));
    setAccessibleName(windowTitle());
    // The machine's keyboard takes the typed letters: it has the focus when
    // the window opens, and again after a click on a key; a field with the
    // focus keeps its own typing. Escape closes the window.
    auto* layout = new QVBoxLayout(this);

    // The key.
    auto* keyBox = new QGroupBox(QStringLiteral("Schl\u00FCssel"), this);
    auto* form = new QFormLayout(keyBox);
    auto named = [](QWidget* w, const QString& name) {
        w->setAccessibleName(name);
        return w;
    };
    Model = new QComboBox(keyBox);
    Model->addItem(QStringLiteral("Enigma I (Heer, Luftwaffe)"));
    Model->addItem(QStringLiteral("Enigma M3 (Marine)"));
    Model->addItem(QStringLiteral("Enigma M4 (U-Boote)"));
    form->addRow(QStringLiteral("&Modell:"), named(Model, QStringLiteral("Modell")));
    Reflector = new QComboBox(keyBox);
    form->addRow(QStringLiteral("&Umkehrwalze:"), named(Reflector, QStringLiteral("Umkehrwalze")));
    auto* rotorRow = new QHBoxLayout;
    const QString rotorNames[] = {QStringLiteral("Zusatzwalze"), QStringLiteral("Linke Walze"),
                                  QStringLiteral("Mittlere Walze"), QStringLiteral("Rechte Walze")};
    for (std::size_t i = 0; i < Rotors.size(); ++i) {
        Rotors[i] = new QComboBox(keyBox);
        named(Rotors[i], rotorNames[i]);
        rotorRow->addWidget(Rotors[i]);
    }
    auto* rotorLabel = new QLabel(QStringLiteral("&Walzen (links nach rechts):"), keyBox);
    rotorLabel->setBuddy(Rotors[1]);
    form->addRow(rotorLabel, rotorRow);
    Rings = new QLineEdit(keyBox);
    Rings->setPlaceholderText(QStringLiteral("z. B. 01,01,01 oder AAA"));
    form->addRow(QStringLiteral("&Ringstellung:"), named(Rings, QStringLiteral("Ringstellung")));
    Start = new QLineEdit(keyBox);
    Start->setPlaceholderText(QStringLiteral("z. B. AAA"));
    form->addRow(QStringLiteral("&Grundstellung:"), named(Start, QStringLiteral("Grundstellung")));
    Plugs = new QLineEdit(keyBox);
    Plugs->setPlaceholderText(QStringLiteral("z. B. AV BS CG (bis 13 Paare)"));
    form->addRow(QStringLiteral("&Steckerbrett:"), named(Plugs, QStringLiteral("Steckerbrett")));
    Problem = new QLabel(keyBox);
    Problem->setObjectName(QStringLiteral("EnigmaProblem"));
    Problem->setStyleSheet(QStringLiteral("color: #b00000;"));
    Problem->setWordWrap(true);
    named(Problem, QStringLiteral("Fehler im Schl\u00FCssel"));
    form->addRow(Problem);
    layout->addWidget(keyBox);

    // The rotor windows.
    auto* windowRow = new QHBoxLayout;
    windowRow->addStretch();
    for (std::size_t i = 0; i < Windows.size(); ++i) {
        Windows[i] = new QLabel(this);
        Windows[i]->setAlignment(Qt::AlignCenter);
        Windows[i]->setMinimumSize(36, 36);
        Windows[i]->setStyleSheet(QStringLiteral(
            "QLabel { border: 2px solid #444; background: #f4ecd8; font-size: 18pt; font-weight: bold; }"));
        named(Windows[i], QStringLiteral("Walzenfenster %1").arg(i + 1));
        windowRow->addWidget(Windows[i]);
    }
    windowRow->addStretch();
    layout->addLayout(windowRow);

    // Lamp board above the keys, both in the machine's rows: one control
    // that has the focus for typing, with the focus ring around it.
    Keyboard = new QWidget(this);
    Keyboard->setObjectName(QStringLiteral("EnigmaKeyboard"));
    Keyboard->setFocusPolicy(Qt::StrongFocus);
    named(Keyboard, QStringLiteral("Tastatur und Lampenfeld"));
    Keyboard->setAccessibleDescription(
        QStringLiteral("Buchstaben tippen: die Walzen drehen sich, eine Lampe leuchtet auf."));
    auto* board = new QVBoxLayout(Keyboard);
    board->setContentsMargins(6, 6, 6, 6);
    auto* lamps = new QGridLayout;
    auto* keys = new QGridLayout;
    for (int row = 0; row < 3; ++row) {
        const char* letters = kRows[row];
        for (int col = 0; letters[col] != 0; ++col) {
            const int c = letters[col] - 'A';
            // The third row starts half a key in, as on the machine.
            const int at = 2 * col + (row == 1 ? 1 : 0);
            auto* lamp = new QLabel(Letter(c), Keyboard);
            lamp->setAlignment(Qt::AlignCenter);
            lamp->setFixedSize(30, 30);
            lamp->setStyleSheet(LampStyle(false));
            named(lamp, QStringLiteral("Lampe %1").arg(Letter(c)));
            lamps->addWidget(lamp, row, at, 1, 2, Qt::AlignCenter);
            Lamps[static_cast<std::size_t>(c)] = lamp;
            auto* key = new QPushButton(Letter(c), Keyboard);
            key->setFixedSize(34, 30);
            key->setFocusPolicy(Qt::NoFocus);  // typing goes to the keyboard
            named(key, QStringLiteral("Taste %1").arg(Letter(c)));
            connect(key, &QPushButton::clicked, this, [this, c] {
                press(c);
                Keyboard->setFocus();  // typing goes on at the machine
            });
            keys->addWidget(key, row, at, 1, 2, Qt::AlignCenter);
            Keys[static_cast<std::size_t>(c)] = key;
        }
    }
    board->addLayout(lamps);
    board->addLayout(keys);
    layout->addWidget(Keyboard);

    // What was typed and what lit up.
    auto* tape = new QFormLayout;
    Typed = new QLineEdit(this);
    Typed->setReadOnly(true);
    Typed->setFocusPolicy(Qt::ClickFocus);
    tape->addRow(QStringLiteral("Get&ippt:"), named(Typed, QStringLiteral("Getippte Buchstaben")));
    Lit = new QLineEdit(this);
    Lit->setReadOnly(true);
    Lit->setFocusPolicy(Qt::ClickFocus);
    tape->addRow(QStringLiteral("Lam&pen:"), named(Lit, QStringLiteral("Aufleuchtende Lampen")));
    // The whole key of the last "Text verschlüsseln", plugs included: the
    // heading of "Ausgabe 1" names only the model.
    UsedKey = new QLineEdit(this);
    UsedKey->setReadOnly(true);
    UsedKey->setFocusPolicy(Qt::ClickFocus);
    tape->addRow(QStringLiteral("&Letzter Schl\u00FCssel:"),
                 named(UsedKey, QStringLiteral("Schl\u00FCssel des zuletzt verschl\u00FCsselten Textes")));
    layout->addLayout(tape);

    auto* buttons = new QHBoxLayout;
    EncipherButton = new QPushButton(QStringLiteral("&Text verschl\u00FCsseln"), this);
    named(EncipherButton, QStringLiteral("Text verschl\u00FCsseln"));
    EncipherButton->setToolTip(
        QStringLiteral("Verschl\u00FCsselt den Arbeitstext ab der Grundstellung nach \u201EAusgabe 1\u201C."));
    DailyKeyButton = new QPushButton(QStringLiteral("&Zuf\u00E4lliger Tagesschl\u00FCssel"), this);
    named(DailyKeyButton, QStringLiteral("Zuf\u00E4lliger Tagesschl\u00FCssel"));
    ResetButton = new QPushButton(QStringLiteral("Walzen au&f Grundstellung"), this);
    named(ResetButton, QStringLiteral("Walzen auf Grundstellung"));
    buttons->addWidget(EncipherButton);
    buttons->addWidget(DailyKeyButton);
    buttons->addWidget(ResetButton);
    layout->addLayout(buttons);

    connect(Model, &QComboBox::currentIndexChanged, this, [this] { modelChanged(); });
    for (QComboBox* box : {Reflector, Rotors[0], Rotors[1], Rotors[2], Rotors[3]})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { settingsChanged(); });
    for (QLineEdit* edit : {Rings, Start, Plugs})
        connect(edit, &QLineEdit::textChanged, this, [this] { settingsChanged(); });
    connect(EncipherButton, &QPushButton::clicked, this, [this] { encipherText(); });
    connect(DailyKeyButton, &QPushButton::clicked, this, [this] {
        static std::random_device device;
        const EnigmaModel model = static_cast<EnigmaModel>(Model->currentIndex());
        showKey(lettrix::RandomEnigmaKey(model, (static_cast<unsigned long long>(device()) << 32) ^ device()));
    });
    connect(ResetButton, &QPushButton::clicked, this, [this] { settingsChanged(); });

    showKey(EnigmaKey{});
}

EnigmaWindow::~EnigmaWindow() = default;

void EnigmaWindow::modelChanged() {
    // The reflectors and rotors of the new model: what the old key set that
    // the new model can take stays (rotors it has, the plugs, and the rings
    // and start letters of the three rotors right of the M4's Greek one).
    if (updating_) return;
    const EnigmaModel model = static_cast<EnigmaModel>(Model->currentIndex());
    EnigmaKey key = lettrix::DefaultEnigmaKey(model);
    const std::size_t oldFirst = Rotors[0]->isVisibleTo(this) ? 1 : 0;  // the old key had a Greek rotor
    const std::size_t newFirst = model == EnigmaModel::M4 ? 1 : 0;
    EnigmaKey old = key;
    old.rings.clear();
    old.positions.clear();
    const bool rings =
        lettrix::ParseEnigmaRings(platform::FromQString(Rings->text()), old) && old.rings.size() == 3 + oldFirst;
    const bool start = lettrix::ParseEnigmaPositions(platform::FromQString(Start->text()), old) &&
                       old.positions.size() == 3 + oldFirst;
    // The old rotors the model has, each once; the gaps get the first
    // rotors not yet in the machine.
    const auto available = lettrix::EnigmaRotorsOf(model, false);
    std::vector<EnigmaRotor> chosen;
    std::vector<bool> gap;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto r = static_cast<EnigmaRotor>(Rotors[i + 1]->currentData().toInt());
        const bool fits = std::find(available.begin(), available.end(), r) != available.end() &&
                          std::find(chosen.begin(), chosen.end(), r) == chosen.end();
        chosen.push_back(fits ? r : EnigmaRotor::Beta);
        gap.push_back(!fits);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t k = 0; gap[i] && k < available.size(); ++k)
            if (std::find(chosen.begin(), chosen.end(), available[k]) == chosen.end()) {
                chosen[i] = available[k];
                gap[i] = false;
            }
        key.rotors[newFirst + i] = chosen[i];
        if (rings) key.rings[newFirst + i] = old.rings[oldFirst + i];
        if (start) key.positions[newFirst + i] = old.positions[oldFirst + i];
    }
    if (!lettrix::CheckEnigmaKey(key)) key.rotors = lettrix::DefaultEnigmaKey(model).rotors;
    if (lettrix::ParseEnigmaPlugs(platform::FromQString(Plugs->text()), old)) key.plugs = old.plugs;
    showKey(key);
}

void EnigmaWindow::showKey(const EnigmaKey& key) {
    updating_ = true;
    Model->setCurrentIndex(static_cast<int>(key.model));
    Reflector->clear();
    for (EnigmaReflector r : lettrix::EnigmaReflectorsOf(key.model))
        Reflector->addItem(platform::ToQString(lettrix::EnigmaReflectorGermanName(r)), static_cast<int>(r));
    Reflector->setCurrentIndex(Reflector->findData(static_cast<int>(key.reflector)));
    const bool m4 = key.model == EnigmaModel::M4;
    const std::size_t first = m4 ? 0 : 1;
    Rotors[0]->setVisible(m4);
    Windows[0]->setVisible(m4);
    for (std::size_t i = 0; i < Rotors.size(); ++i) {
        Rotors[i]->clear();
        for (EnigmaRotor r : lettrix::EnigmaRotorsOf(key.model, i == 0))
            Rotors[i]->addItem(QString::fromLatin1(lettrix::EnigmaRotorName(r)), static_cast<int>(r));
        if (i >= first) Rotors[i]->setCurrentIndex(Rotors[i]->findData(static_cast<int>(key.rotors[i - first])));
    }
    QString rings;
    QString start;
    for (std::size_t i = 0; i < key.rotors.size(); ++i) {
        if (i > 0) rings += QLatin1Char(',');
        rings += QStringLiteral("%1").arg(key.rings[i] + 1, 2, 10, QLatin1Char('0'));
        start += Letter(key.positions[i]);
    }
    Rings->setText(rings);
    Start->setText(start);
    Plugs->setText(platform::ToQString(lettrix::EnigmaPlugText(key.plugs)));
    updating_ = false;
    settingsChanged();
}

bool EnigmaWindow::readKey(EnigmaKey& key) {
    const EnigmaModel model = static_cast<EnigmaModel>(Model->currentIndex());
    key = lettrix::DefaultEnigmaKey(model);
    key.reflector = static_cast<EnigmaReflector>(Reflector->currentData().toInt());
    key.rotors.clear();
    for (std::size_t i = model == EnigmaModel::M4 ? 0 : 1; i < Rotors.size(); ++i)
        key.rotors.push_back(static_cast<EnigmaRotor>(Rotors[i]->currentData().toInt()));
    lettrix::EnigmaCheck check = lettrix::ParseEnigmaRings(platform::FromQString(Rings->text()), key);
    if (check) check = lettrix::ParseEnigmaPositions(platform::FromQString(Start->text()), key);
    if (check) check = lettrix::ParseEnigmaPlugs(platform::FromQString(Plugs->text()), key);
    if (check) check = lettrix::CheckEnigmaKey(key);
    Problem->setText(check ? QString() : platform::ToQString(lettrix::EnigmaProblemText(check)));
    return static_cast<bool>(check);
}

void EnigmaWindow::settingsChanged() {
    // A new key sets the rotors to its start and clears the tape.
    if (updating_) return;
    EnigmaKey key;
    const bool valid = readKey(key);
    machine_ = valid ? std::make_unique<lettrix::EnigmaMachine>(key) : nullptr;
    typed_ = 0;
    Typed->clear();
    Lit->clear();
    lightLamp(-1);
    for (QPushButton* k : Keys) k->setEnabled(valid);
    EncipherButton->setEnabled(valid);
    showWindows();
}

void EnigmaWindow::showWindows() {
    const std::vector<int> positions = machine_ ? machine_->Positions() : std::vector<int>{};
    const std::size_t offset = Windows.size() - positions.size();
    for (std::size_t i = 0; i < Windows.size(); ++i)
        Windows[i]->setText(i >= offset && !positions.empty() ? Letter(positions[i - offset]) : QStringLiteral("-"));
}

void EnigmaWindow::lightLamp(int letter) {
    // A screen reader hears the lit lamp by its name.
    if (lit_ >= 0) {
        Lamps[static_cast<std::size_t>(lit_)]->setStyleSheet(LampStyle(false));
        Lamps[static_cast<std::size_t>(lit_)]->setAccessibleName(QStringLiteral("Lampe %1").arg(Letter(lit_)));
    }
    lit_ = letter;
    if (lit_ >= 0) {
        Lamps[static_cast<std::size_t>(lit_)]->setStyleSheet(LampStyle(true));
        Lamps[static_cast<std::size_t>(lit_)]->setAccessibleName(QStringLiteral("Lampe %1 leuchtet").arg(Letter(lit_)));
    }
}

int EnigmaWindow::press(int letter) {
    if (!machine_ || letter < 0 || letter > 25) return -1;
    const int lamp = machine_->Press(letter);
    lightLamp(lamp);
    showWindows();
    const QString space = typed_ > 0 && typed_ % 5 == 0 ? QStringLiteral(" ") : QString();
    Typed->setText(Typed->text() + space + Letter(letter));
    Lit->setText(Lit->text() + space + Letter(lamp));
    Typed->end(false);
    Lit->end(false);
    ++typed_;
    return lamp;
}

QColor EnigmaWindow::lampGlass(bool lit) { return lit ? QColor(0xff, 0xd8, 0x4a) : QColor(0x33, 0x33, 0x33); }

QColor EnigmaWindow::lampLetter(bool lit) { return lit ? QColor(0, 0, 0) : QColor(0xe6, 0xe6, 0xe6); }

void EnigmaWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    const QString text = event->text().toUpper();
    if (text.size() == 1 && text[0] >= QLatin1Char('A') && text[0] <= QLatin1Char('Z') &&
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        press(text[0].unicode() - 'A');
        return;
    }
    QWidget::keyPressEvent(event);
}

void EnigmaWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Keyboard->setFocus();
}

QString EnigmaWindow::keyText(const EnigmaKey& key) const {
    QString rotors;
    for (EnigmaRotor r : key.rotors)
        rotors +=
            (rotors.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromLatin1(lettrix::EnigmaRotorName(r));
    const Text plugs = lettrix::EnigmaPlugText(key.plugs);
    return QStringLiteral("Enigma %1, UKW %2, Walzen %3, Ringe %4, Grundstellung %5, Steckerbrett %6")
        .arg(QString::fromLatin1(lettrix::EnigmaModelName(key.model)),
             platform::ToQString(lettrix::EnigmaReflectorGermanName(key.reflector)), rotors, Rings->text(),
             Start->text(), plugs.empty() ? QStringLiteral("leer") : platform::ToQString(plugs));
}

void EnigmaWindow::encipherText() {
    EnigmaKey key;
    if (!readKey(key)) return;
    // From the start position, as the receiver will set the machine.
    lettrix::EnigmaMachine machine(key);
    const Text text = text_();
    if (text.empty()) {
        platform::MessageBoxWarning(lettrix::messages::kEmptyInput);
        return;
    }
    Text out;
    machine.Encipher(text, out, 5);
    // Spaces, tabs and line breaks are read over; anything else the machine
    // has no key for is named. Without a letter the output stays as it was.
    const lettrix::SkippedText skipped = lettrix::FindSkipped(text, lettrix::EnigmaTakes());
    if (out.empty()) {
        if (skipped.count > 0)
            platform::MessageBoxWarning(lettrix::messages::SkippedCharacters(skipped.count, skipped.names));
        platform::MessageBoxWarning(lettrix::messages::kNothingToEncipher);
        return;
    }
    result_(
        std::move(out),
        QStringLiteral("Enigma %1 verschl\u00FCsselt").arg(QString::fromLatin1(lettrix::EnigmaModelName(key.model))));
    UsedKey->setText(keyText(key));
    if (skipped.count > 0)
        platform::MessageBoxWarning(lettrix::messages::SkippedCharacters(skipped.count, skipped.names));
}
