// SPDX-License-Identifier: GPL-3.0-or-later
// "&Wiederholen" (reset) and "Eingabe löschen".
#include "app/BlockCaptions.h"
#include "app/Form1.h"
#include "graphic/Form2.h"

void TForm1::BitBtn1Click() {
    if (Form2 != nullptr) Form2->BitBtn2->setEnabled(true);
    for (int i = 0; i < 26; ++i) RowLabels[static_cast<std::size_t>(i)]->setCaption(QString::number(i + 1));
    Memo1->setDisplayColumns(0);
    state_.Polybius6Text.clear();
    state_.WorkText.clear();
    RadioGroup1->setEnabled(true);
    CheckBox1->setEnabled(true);
    Button2->setEnabled(false);
    Button6->setEnabled(false);
    Button7->setEnabled(false);
    Button9->setEnabled(false);
    Button10->setEnabled(true);
    Button11->setEnabled(false);
    Button12->setEnabled(false);
    Button13->setEnabled(false);
    Button16->setEnabled(true);
    Button17->setEnabled(false);
    if (Form2 != nullptr) Form2->hide();
    Memo2->hide();
    Memo3->hide();
    writeInputPane({});
    Memo2->clear();
    Memo3->clear();
    BitBtn4->setEnabled(true);
    BitBtn5->setEnabled(false);
    BitBtn5->setCaption(blockcaptions::kFive);
    BitBtn6->setEnabled(false);
    BitBtn6->setCaption(blockcaptions::kFour);
    BitBtn7->setEnabled(false);
    BitBtn7->setCaption(blockcaptions::kTwo);
    BitBtn8->setEnabled(false);
    BitBtn8->setCaption(blockcaptions::kThree);
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    Button3->setEnabled(false);
    Button4->setEnabled(false);
    Button5->setEnabled(true);
    Button8->setEnabled(false);
    Label4->hide();
    Label5->hide();
    Label1->setCaption(QStringLiteral("Typ"));
    Label2->hide();
    Label3->hide();
    Edit1->setText("0");
    Edit2->setText("0");
    StaticText2->hide();
}

void TForm1::BitBtn2Click() {
    if (Form2 != nullptr) Form2->hide();
    writeInputPane({});
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    Button3->setEnabled(false);
    Button4->setEnabled(false);
    Button5->setEnabled(false);
    BitBtn4->setEnabled(true);
    Button9->setEnabled(true);
    Button10->setEnabled(true);
}
