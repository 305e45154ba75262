// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Form1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "app/BlockCaptions.h"
#include "app/Form1MorseEar.h"
#include "app/Form1Sound.h"
#include "core/messages.h"
#include "core/prep/cleaning.h"
#include "graphic/Form2.h"
#include "platform/ClientScroller.h"
#include "platform/ControlTable.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/FocusRing.h"
#include "platform/Fonts.h"

using platform::BitBtn;

namespace {

const QString kCourier = QStringLiteral("Courier New");
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);

// Sample text of the input pane at start.
const std::vector<lettrix::Text> kSampleLines = {
    "Willkommen bei Lettrix!",
    "Tippen oder f\xFCgen Sie hier Ihren Text ein,",
    "w\xE4hlen Sie ein Entscheidungskriterium und",
    "dr\xFC"
    "cken Sie \"Eingabetext bereinigen\".",
};

QString Decimal(unsigned value) { return QString::number(value); }

}  // namespace

TForm1::TForm1(lettrix::WorkingState& state, QWidget* parent) : QWidget(parent), state_(state) {
    platform::FocusRing::install();
    createControls();
    wireHandlers();
    FormCreate();
    createMenus();
    // Reading Morse by ear, then the Morse sound group at the end of "Codes".
    AddMorseEar(*this);
    AddMorseSound(*this);
    // On a screen smaller than the window, the controls scroll; the menu bar
    // stays at the top and the status bar at the bottom.
    new platform::ClientScroller(this, size() - QSize(0, MenuHeight()), MenuBar, StatusBar1);
}

int TForm1::CleaningMode() const { return RadioGroup1->itemIndex(); }

void TForm1::createControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lettrix"));
    setFont(platform::PixelFont(QStringLiteral("MS Sans Serif"), 11));
    move(267, 95);
    resize(1297, 883);

    const QFont title = platform::PixelFont(QStringLiteral("Times New Roman"), 24, true, true);
    const QFont count = platform::PixelFont(kCourier, 12, true);
    const QFont side = platform::PixelFont(QStringLiteral("MS Sans Serif"), 11, true);
    const QFont mark = platform::PixelFont(QStringLiteral("Arial"), 11, true);
    const QFont pane = platform::PixelFont(kCourier, 16, true);

    // What a control needs beyond its row, done as soon as it is placed (so
    // that the radio items and status panels take their places in the tab
    // order).
    const auto raised = [this] { Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised); };
    const auto inputPane = [this] {
        Memo1->setLeftMargin(28);
        // Each line beside its row number: the labels stand 18 pixels apart.
        Memo1->setLineStep(18);
        Memo1->setLines(kSampleLines);
    };
    const auto cleaningModes = [this] {
        RadioGroup1->setItems({
            QStringLiteral("Standardbereinigung - immer noch die wichtigste Funktion"),
            QStringLiteral("Ziffern bleiben erhalten - entspricht POLYBIUS 6 X 6 Matrix"),
            QStringLiteral("Ziffern und Punkt bleiben erhalten"),
            QStringLiteral("Space zu Slash - Punkt bleibt  (Dr.-R.-Sorge-Chiffre)"),
            QStringLiteral("Leerzeichen und Punkt zu \"X\""),
            QStringLiteral("Nur in Gro\u00DFbuchstaben"),
            QStringLiteral("Leerzeichen bleiben erhalten"),
            QStringLiteral("Leerzeichen, Punkt und Komma bleiben erhalten"),
            QStringLiteral("POLYBIUS 5 X 5 Matrix"),
        });
        RadioGroup1->setItemIndex(0);
    };
    const auto statusPanels = [this] {
        StatusBar1->setPanels({50, 300});
        StatusBar1->setPanelText(0, QStringLiteral("Modus:"));
    };
    const auto defaultButton = [this] { Button6->setDefault(true); };

    using platform::Make;
    using Kind = BitBtn::Kind;
    using State = platform::ControlState;
    constexpr State on = State::Enabled;
    constexpr State off = State::Disabled;
    constexpr State hidden = State::Hidden;
    const QColor none;
    // clang-format off
    const platform::ControlRow controls[] = {
        // control                   name           parent       left  top  width height state   font   colour   caption, accessible name, then
        {Make(Panel1),               "Panel1",      "Form1",     {0,    0,   1281, 857}, on,     {},    none,    u"", u"", raised},
        {Make(StaticText3),          "StaticText3", "Panel1",    {40,   8,   135,  32 }, on,     title, kMaroon, u"Zifrano"},
        {Make(Label1),               "Label1",      "Panel1",    {208,  8,   38,   28 }, on,     title, kGreen,  u"Typ"},
        {Make(StaticText5),          "StaticText5", "Panel1",    {864,  16,  127,  17 }, on,     {},    none,    u"eingegebene Zeichenzahl"},
        {Make(Edit1),                "Edit1",       "Panel1",    {1000, 8,   65,   24 }, off,    count, none,    u"0", u"eingegebene Zeichenzahl"},
        {Make(StaticText4),          "StaticText4", "Panel1",    {784,  48,  203,  17 }, on,     {},    none,    u"bereinigte oder ausgegebene Zeichenzahl"},
        {Make(Edit2),                "Edit2",       "Panel1",    {1000, 40,  65,   24 }, off,    count, none,    u"0", u"bereinigte oder ausgegebene Zeichenzahl"},
        {Make(GroupBox2),            "GroupBox2",   "Panel1",    {8,    64,  1057, 785}, on,     {},    none,    u"Eingabe-Ausgabe-Konsole"},
        {Make(StaticText1),          "StaticText1", "GroupBox2", {176,  16,  77,   17 }, on,     side,  kGreen,  u"Eingabeseite"},
        {Make(StaticText2),          "StaticText2", "GroupBox2", {704,  16,  80,   17 }, hidden, side,  kRed,    u"Ausgabeseite"},
        {Make(Label4),               "Label4",      "GroupBox2", {552,  16,  36,   14 }, hidden, mark,  kRed,    u"Label4"},
        {Make(Label5),               "Label5",      "GroupBox2", {888,  16,  36,   14 }, hidden, mark,  kRed,    u"Label5"},
        {Make(Memo1),                "Memo1",       "GroupBox2", {8,    40,  401,  505}, on,     pane,  none,    u"", u"Eingabe", inputPane},
        {Make(Memo2),                "Memo2",       "GroupBox2", {432,  40,  289,  697}, hidden, pane,  none,    u"", u"Ausgabe 1"},
        {Make(Memo3),                "Memo3",       "GroupBox2", {752,  40,  289,  697}, hidden, pane,  none,    u"", u"Ausgabe 2"},
        {Make(Label2),               "Label2",      "GroupBox2", {536,  752, 95,   13 }, hidden, {},    none,    u"ASCII-Code Dezimal"},
        {Make(Label3),               "Label3",      "GroupBox2", {816,  752, 128,  13 }, hidden, {},    none,    u"ASCII-Code Hexadezimal"},
        {Make(RadioGroup1),          "RadioGroup1", "GroupBox2", {8,    552, 401,  185}, on,     {},    none,    u"Entscheidungskriterien", u"", cleaningModes},
        {Make(CheckBox1),            "CheckBox1",   "GroupBox2", {16,   752, 313,  17 }, on,     {},    kRed,    u"\"\u00DF\" zu \"SS\" - gilt nicht f\u00FCr ENIGMA sowie RASTER 44"},
        {Make(GroupBox1),            "GroupBox1",   "Panel1",    {1072, 8,   201,  841}, on,     {},    none,    u"Programmsteuerung"},
        {Make(StatusBar1),           "StatusBar1",  "Form1",     {0,    864, 1297, 19 }, on,     {},    none,    u"", u"Statusleiste", statusPanels},
        // The button column.
        {Make(Button5),              "Button5",     "GroupBox1", {16,   16,  169,  25 }, on,     {},    none,    u"Polybius-Code 5 X 5  zu Text"},
        {Make(Button15),             "Button15",    "GroupBox1", {16,   48,  169,  25 }, on,     {},    none,    u"Polybius-Code 6 X 6  zu Text"},
        {Make(Button1),              "Button1",     "GroupBox1", {16,   80,  169,  25 }, off,    {},    none,    u"Text zu Polybius-Code 5 X 5"},
        {Make(Button11),             "Button11",    "GroupBox1", {16,   112, 169,  25 }, off,    {},    none,    u"Text zu Polybius-Code 6  X 6"},
        {Make(Button2),              "Button2",     "GroupBox1", {16,   144, 169,  25 }, off,    {},    none,    u"Flaggenzeichen"},
        {Make(Button3),              "Button3",     "GroupBox1", {16,   176, 169,  25 }, off,    {},    none,    u"Signalgast-Code"},
        {Make(Button8),              "Button8",     "GroupBox1", {16,   208, 169,  25 }, off,    {},    none,    u"Braille-Schrift"},
        {Make(Button17),             "Button17",    "GroupBox1", {16,   240, 169,  25 }, off,    {},    none,    u"MORSE-Code"},
        {Make(Button4),              "Button4",     "GroupBox1", {16,   272, 169,  25 }, off,    {},    none,    u"Buchstabier-Alphabete"},
        {Make(Button7),              "Button7",     "GroupBox1", {16,   304, 169,  25 }, off,    {},    none,    u"CCITT-2 - gespiegelt"},
        {Make(Button12),             "Button12",    "GroupBox1", {16,   336, 169,  25 }, off,    {},    none,    u"CCITT-2 - Murray Code"},
        {Make(Button13),             "Button13",    "GroupBox1", {16,   368, 169,  25 }, off,    {},    none,    u"CCITT-1  -Baudot-Code"},
        {Make(Button6),              "Button6",     "GroupBox1", {16,   400, 169,  25 }, on,     {},    kRed,    u"ASCII-Code", u"", defaultButton},
        {Make(Button9),              "Button9",     "GroupBox1", {16,   432, 169,  25 }, on,     {},    none,    u"Text zu Bin\u00E4r-Code"},
        {Make(Button10),             "Button10",    "GroupBox1", {16,   464, 169,  25 }, on,     {},    none,    u"Bin\u00E4r-Code zu Text"},
        {Make(Button14),             "Button14",    "GroupBox1", {16,   496, 169,  25 }, on,     {},    none,    u"ASCII-Dezimal-Code zu Text"},
        {Make(Button16),             "Button16",    "GroupBox1", {16,   528, 169,  25 }, on,     {},    none,    u"ENIGMA - Raster 44"},
        {Make(BitBtn7, Kind::All),   "BitBtn7",     "GroupBox1", {16,   560, 169,  25 }, off,    {},    none,    blockcaptions::kTwo},
        {Make(BitBtn8, Kind::All),   "BitBtn8",     "GroupBox1", {16,   592, 169,  25 }, off,    {},    none,    blockcaptions::kThree},
        {Make(BitBtn6, Kind::All),   "BitBtn6",     "GroupBox1", {16,   624, 169,  25 }, off,    {},    none,    blockcaptions::kFour},
        {Make(BitBtn5, Kind::All),   "BitBtn5",     "GroupBox1", {16,   656, 169,  25 }, off,    {},    none,    blockcaptions::kFive},
        {Make(BitBtn4, Kind::Yes),   "BitBtn4",     "GroupBox1", {16,   688, 169,  25 }, on,     {},    none,    u"&Eingabetext bereinigen"},
        {Make(BitBtn2, Kind::Abort), "BitBtn2",     "GroupBox1", {16,   720, 169,  25 }, on,     {},    none,    u"Eingabe l\u00F6schen"},
        {Make(BitBtn1, Kind::Retry), "BitBtn1",     "GroupBox1", {16,   752, 169,  25 }, off,    {},    none,    u""},
        {Make(BitBtn3, Kind::Close), "BitBtn3",     "GroupBox1", {16,   784, 169,  25 }, on,     {},    none,    u""},
        {Make(StaticText6),          "StaticText6", "GroupBox1", {16,   816, 96,   17 }, on,     {},    none,    u"Arbeitsstand ist der:"},
        {Make(StaticText7),          "StaticText7", "GroupBox1", {128,  816, 58,   17 }, on,     {},    kRed,    u"07.12.2016"},
    };
    // clang-format on
    platform::PlaceControls(*this, controls);
}

void TForm1::wireHandlers() {
    BitBtn4->onClick([this] { BitBtn4Click(); });
    Button16->onClick([this] { Button16Click(); });
    BitBtn5->onClick([this] { BitBtn5Click(); });
    BitBtn6->onClick([this] { BitBtn6Click(); });
    BitBtn7->onClick([this] { BitBtn7Click(); });
    BitBtn8->onClick([this] { BitBtn8Click(); });
    BitBtn1->onClick([this] { BitBtn1Click(); });
    BitBtn2->onClick([this] { BitBtn2Click(); });
    Button1->onClick([this] { Button1Click(); });
    Button11->onClick([this] { Button11Click(); });
    Button5->onClick([this] { Button5Click(); });
    Button15->onClick([this] { Button15Click(); });
    Button4->onClick([this] { Button4Click(); });
    Button7->onClick([this] { Button7Click(); });
    Button12->onClick([this] { Button12Click(); });
    Button13->onClick([this] { Button13Click(); });
    Button6->onClick([this] { Button6Click(); });
    Button9->onClick([this] { Button9Click(); });
    Button10->onClick([this] { Button10Click(); });
    Button14->onClick([this] { Button14Click(); });
    Button2->onClick([this] { Button2Click(); });
    Button3->onClick([this] { Button3Click(); });
    Button8->onClick([this] { Button8Click(); });
    Button17->onClick([this] { Button17Click(); });
    // BitBtn3 is of kind Close: it closes the window and has no handler.
}

TForm1::~TForm1() { disconnect(qApp, nullptr, this, nullptr); }

void TForm1::FormCreate() {
    for (int i = 0; i < 26; ++i) {
        auto* label = new platform::Label(GroupBox2);
        RowLabels[static_cast<std::size_t>(i)] = label;
        label->setObjectName(QStringLiteral("RowLabel%1").arg(i));
        label->setGeometry(10, 43 + 18 * i, 30, 10);
        label->setAutoFillBackground(true);
        platform::SetTextColour(label, Qt::black);
        label->setFont(platform::PointFont(kCourier, 8, true));
        label->setCaption(Decimal(static_cast<unsigned>(i + 1)));
        label->setProperty("tag", i);
        label->show();
        label->raise();  // over the input pane's left margin
    }
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on a control that does not take it itself presses the focused
        // button, else a default button: the cleaning first, then "ASCII-Code".
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
            focused->click();
            return;
        }
        for (platform::Button* b : {static_cast<platform::Button*>(BitBtn4), Button6}) {
            if (b->isEnabled() && b->isVisible()) {
                b->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

// ---- Cleaning ("&Eingabetext bereinigen")

void TForm1::BitBtn4Click() {
    state_.GraphicMode = 1;
    RadioGroup1->setEnabled(false);
    CheckBox1->setEnabled(false);
    Button16->setEnabled(false);
    StatusBar1->setPanelText(1, QStringLiteral("Eingabetext bereinigen"));
    Label1->setCaption(QStringLiteral("Typ: bereinigter Eingabetext"));
    Memo2->clear();
    Memo3->clear();
    BitBtn1->setEnabled(true);
    BitBtn4->setEnabled(false);
    Button4->setEnabled(true);
    const lettrix::Text pane = Memo1->text();
    if (!takeInputLength(pane)) return;
    Label2->hide();
    Label3->hide();
    const int mode = CleaningMode();
    const bool blocks = !(mode == 5 || mode == 6 || mode == 7);
    for (auto* b : {BitBtn5, BitBtn6, BitBtn7, BitBtn8}) b->setEnabled(blocks);
    Button1->setEnabled(true);
    if (mode == 0) {
        Button2->setEnabled(true);
        Button3->setEnabled(true);
        Button8->setEnabled(true);
    }
    for (auto* b :
         {Button4, Button5, Button6, Button7, Button9, Button10, Button11, Button12, Button13, Button15, Button17})
        b->setEnabled(true);
    // Nothing watches the steps of the scan: the pane, CharCount and Edit2
    // show its end.
    state_.WorkText = lettrix::CleanInputText(pane, mode, CheckBox1->isChecked());
    state_.CharCount = state_.WorkText.size();
    writeInputPane(state_.WorkText);
    Edit2->setText(lettrix::DecimalText(state_.CharCount));
}

bool TForm1::takeInputLength(const lettrix::Text& pane) {
    state_.CharCount = pane.size();
    Edit1->setText(lettrix::DecimalText(state_.CharCount));
    if (!pane.empty()) return true;
    platform::MessageBoxWarning(lettrix::messages::kEmptyInput);
    BitBtn4->setEnabled(true);
    return false;
}

void TForm1::rewriteWorkText(const lettrix::Text& pane,
                             lettrix::Text (*scan)(lettrix::TextView, const lettrix::StepObserver&)) {
    // Nothing watches the steps: the scan takes its fast path.
    state_.WorkText = scan(pane, {});
    state_.CharCount = state_.WorkText.size();
    writeInputPane(state_.WorkText);
    Edit2->setText(lettrix::DecimalText(state_.CharCount));
}

void TForm1::writeInputPane(lettrix::TextView text) {
    Memo1->setText(text);
    fileLoaded_ = false;
}

void TForm1::followInputPane() {
    if (!Memo1->edited() && !fileLoaded_) return;
    state_.WorkText = Memo1->text();
    state_.CharCount = state_.WorkText.size();
}
