// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Form1.h"

#include <QKeyEvent>
#include <QMenuBar>

#include "app/BlockCaptions.h"
#include "app/Form1MorseEar.h"
#include "app/Form1Sound.h"
#include "core/messages.h"
#include "core/prep/cleaning.h"
#include "graphic/Form2.h"
#include "platform/ClientScroller.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/FocusRing.h"

using platform::BitBtn;
using platform::Place;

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
    // stays at the top.
    new platform::ClientScroller(this, size() - QSize(0, MenuHeight()), MenuBar);
}

int TForm1::CleaningMode() const { return RadioGroup1->itemIndex(); }

void TForm1::createControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lettrix"));
    setFont(platform::PixelFont(QStringLiteral("MS Sans Serif"), 11));
    move(267, 95);
    resize(1297, 883);

    Panel1 = new QFrame(this);
    Place(Panel1, "Panel1", 0, 0, 1281, 857);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    StaticText3 = new platform::StaticText(Panel1);
    Place(StaticText3, "StaticText3", 40, 8, 135, 32);
    StaticText3->setCaption(QStringLiteral("Zifrano"));
    StaticText3->setFont(platform::PixelFont(QStringLiteral("Times New Roman"), 24, true, true));
    platform::SetTextColour(StaticText3, kMaroon);

    Label1 = new platform::Label(Panel1);
    Place(Label1, "Label1", 208, 8, 38, 28);
    Label1->setFont(platform::PixelFont(QStringLiteral("Times New Roman"), 24, true, true));
    platform::SetTextColour(Label1, kGreen);
    Label1->setCaption(QStringLiteral("Typ"));

    StaticText5 = new platform::StaticText(Panel1);
    Place(StaticText5, "StaticText5", 864, 16, 127, 17);
    StaticText5->setCaption(QStringLiteral("eingegebene Zeichenzahl"));

    Edit1 = new platform::Edit(Panel1);
    Place(Edit1, "Edit1", 1000, 8, 65, 24);
    Edit1->setFont(platform::PixelFont(kCourier, 12, true));
    Edit1->setText("0");
    Edit1->setEnabled(false);
    Edit1->setAccessibleName(QStringLiteral("eingegebene Zeichenzahl"));

    StaticText4 = new platform::StaticText(Panel1);
    Place(StaticText4, "StaticText4", 784, 48, 203, 17);
    StaticText4->setCaption(QStringLiteral("bereinigte oder ausgegebene Zeichenzahl"));

    Edit2 = new platform::Edit(Panel1);
    Place(Edit2, "Edit2", 1000, 40, 65, 24);
    Edit2->setFont(platform::PixelFont(kCourier, 12, true));
    Edit2->setText("0");
    Edit2->setEnabled(false);
    Edit2->setAccessibleName(QStringLiteral("bereinigte oder ausgegebene Zeichenzahl"));

    GroupBox2 = new platform::GroupBox(Panel1);
    Place(GroupBox2, "GroupBox2", 8, 64, 1057, 785);
    GroupBox2->setCaption(QStringLiteral("Eingabe-Ausgabe-Konsole"));

    StaticText1 = new platform::StaticText(GroupBox2);
    Place(StaticText1, "StaticText1", 176, 16, 77, 17);
    StaticText1->setCaption(QStringLiteral("Eingabeseite"));
    StaticText1->setFont(platform::PixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    platform::SetTextColour(StaticText1, kGreen);

    StaticText2 = new platform::StaticText(GroupBox2);
    Place(StaticText2, "StaticText2", 704, 16, 80, 17);
    StaticText2->setCaption(QStringLiteral("Ausgabeseite"));
    StaticText2->setFont(platform::PixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    platform::SetTextColour(StaticText2, kRed);
    StaticText2->hide();

    Label4 = new platform::Label(GroupBox2);
    Place(Label4, "Label4", 552, 16, 36, 14);
    Label4->setFont(platform::PixelFont(QStringLiteral("Arial"), 11, true));
    platform::SetTextColour(Label4, kRed);
    Label4->setCaption(QStringLiteral("Label4"));
    Label4->hide();

    Label5 = new platform::Label(GroupBox2);
    Place(Label5, "Label5", 888, 16, 36, 14);
    Label5->setFont(platform::PixelFont(QStringLiteral("Arial"), 11, true));
    platform::SetTextColour(Label5, kRed);
    Label5->setCaption(QStringLiteral("Label5"));
    Label5->hide();

    const QFont paneFont = platform::PixelFont(kCourier, 16, true);
    Memo1 = new platform::Memo(GroupBox2);
    Place(Memo1, "Memo1", 8, 40, 401, 505);
    Memo1->setFont(paneFont);
    Memo1->setAccessibleName(QStringLiteral("Eingabe"));
    Memo1->setLeftMargin(28);
    // Each line beside its row number: the labels stand 18 pixels apart.
    Memo1->setLineStep(18);
    Memo1->setLines(kSampleLines);

    Memo2 = new platform::ReadOnlyMemo(GroupBox2);
    Place(Memo2, "Memo2", 432, 40, 289, 697);
    Memo2->setFont(paneFont);
    Memo2->setAccessibleName(QStringLiteral("Ausgabe 1"));
    Memo2->hide();

    Memo3 = new platform::ReadOnlyMemo(GroupBox2);
    Place(Memo3, "Memo3", 752, 40, 289, 697);
    Memo3->setFont(paneFont);
    Memo3->setAccessibleName(QStringLiteral("Ausgabe 2"));
    Memo3->hide();

    Label2 = new platform::Label(GroupBox2);
    Place(Label2, "Label2", 536, 752, 95, 13);
    Label2->setCaption(QStringLiteral("ASCII-Code Dezimal"));
    Label2->hide();

    Label3 = new platform::Label(GroupBox2);
    Place(Label3, "Label3", 816, 752, 128, 13);
    Label3->setCaption(QStringLiteral("ASCII-Code Hexadezimal"));
    Label3->hide();

    RadioGroup1 = new platform::RadioGroup(GroupBox2);
    Place(RadioGroup1, "RadioGroup1", 8, 552, 401, 185);
    RadioGroup1->setCaption(QStringLiteral("Entscheidungskriterien"));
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

    CheckBox1 = new platform::CheckBox(GroupBox2);
    Place(CheckBox1, "CheckBox1", 16, 752, 313, 17);
    CheckBox1->setCaption(QStringLiteral("\"\u00DF\" zu \"SS\" - gilt nicht f\u00FCr ENIGMA sowie RASTER 44"));
    platform::SetTextColour(CheckBox1, kRed);

    GroupBox1 = new platform::GroupBox(Panel1);
    Place(GroupBox1, "GroupBox1", 1072, 8, 201, 841);
    GroupBox1->setCaption(QStringLiteral("Programmsteuerung"));

    StatusBar1 = new platform::StatusBar(this);
    Place(StatusBar1, "StatusBar1", 0, 864, 1297, 19);
    StatusBar1->setPanels({50, 300});
    StatusBar1->setPanelText(0, QStringLiteral("Modus:"));
    StatusBar1->setAccessibleName(QStringLiteral("Statusleiste"));

    // The button column.
    auto button = [this](const char* name, int top, const QString& caption, bool enabled) {
        auto* b = new platform::Button(GroupBox1);
        Place(b, name, 16, top, 169, 25);
        b->setCaption(caption);
        b->setEnabled(enabled);
        return b;
    };
    auto bitBtn = [this](const char* name, int top, BitBtn::Kind kind, const QString& caption, bool enabled) {
        auto* b = new BitBtn(GroupBox1, kind);
        Place(b, name, 16, top, 169, 25);
        if (!caption.isEmpty()) b->setCaption(caption);
        b->setEnabled(enabled);
        return b;
    };
    Button5 = button("Button5", 16, QStringLiteral("Polybius-Code 5 X 5  zu Text"), true);
    Button15 = button("Button15", 48, QStringLiteral("Polybius-Code 6 X 6  zu Text"), true);
    Button1 = button("Button1", 80, QStringLiteral("Text zu Polybius-Code 5 X 5"), false);
    Button11 = button("Button11", 112, QStringLiteral("Text zu Polybius-Code 6  X 6"), false);
    Button2 = button("Button2", 144, QStringLiteral("Flaggenzeichen"), false);
    Button3 = button("Button3", 176, QStringLiteral("Signalgast-Code"), false);
    Button8 = button("Button8", 208, QStringLiteral("Braille-Schrift"), false);
    Button17 = button("Button17", 240, QStringLiteral("MORSE-Code"), false);
    Button4 = button("Button4", 272, QStringLiteral("Buchstabier-Alphabete"), false);
    Button7 = button("Button7", 304, QStringLiteral("CCITT-2 - gespiegelt"), false);
    Button12 = button("Button12", 336, QStringLiteral("CCITT-2 - Murray Code"), false);
    Button13 = button("Button13", 368, QStringLiteral("CCITT-1  -Baudot-Code"), false);
    Button6 = button("Button6", 400, QStringLiteral("ASCII-Code"), true);
    platform::SetTextColour(Button6, kRed);
    Button6->setDefault(true);
    Button9 = button("Button9", 432, QStringLiteral("Text zu Bin\u00E4r-Code"), true);
    Button10 = button("Button10", 464, QStringLiteral("Bin\u00E4r-Code zu Text"), true);
    Button14 = button("Button14", 496, QStringLiteral("ASCII-Dezimal-Code zu Text"), true);
    Button16 = button("Button16", 528, QStringLiteral("ENIGMA - Raster 44"), true);
    BitBtn7 = bitBtn("BitBtn7", 560, BitBtn::Kind::All, blockcaptions::kTwo, false);
    BitBtn8 = bitBtn("BitBtn8", 592, BitBtn::Kind::All, blockcaptions::kThree, false);
    BitBtn6 = bitBtn("BitBtn6", 624, BitBtn::Kind::All, blockcaptions::kFour, false);
    BitBtn5 = bitBtn("BitBtn5", 656, BitBtn::Kind::All, blockcaptions::kFive, false);
    BitBtn4 = bitBtn("BitBtn4", 688, BitBtn::Kind::Yes, QStringLiteral("&Eingabetext bereinigen"), true);
    BitBtn2 = bitBtn("BitBtn2", 720, BitBtn::Kind::Abort, QStringLiteral("Eingabe l\u00F6schen"), true);
    BitBtn1 = bitBtn("BitBtn1", 752, BitBtn::Kind::Retry, QString(), false);
    BitBtn3 = bitBtn("BitBtn3", 784, BitBtn::Kind::Close, QString(), true);

    StaticText6 = new platform::StaticText(GroupBox1);
    Place(StaticText6, "StaticText6", 16, 816, 96, 17);
    StaticText6->setCaption(QStringLiteral("Arbeitsstand ist der:"));
    StaticText7 = new platform::StaticText(GroupBox1);
    Place(StaticText7, "StaticText7", 128, 816, 58, 17);
    StaticText7->setCaption(QStringLiteral("07.12.2016"));
    platform::SetTextColour(StaticText7, kRed);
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
