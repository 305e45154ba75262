// SPDX-License-Identifier: GPL-3.0-or-later
#include "ciphers/CipherDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ciphers/adfgvx.h"
#include "core/ciphers/shift_ciphers.h"
#include "core/codes/code_table.h"
#include "core/messages.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/Handbuch.h"

using lettrix::AdfgvxSize;
using lettrix::Text;

CipherDialog::CipherDialog(std::function<Text()> text, std::function<void(Text, const QString&)> result,
                           QWidget* parent)
    : QDialog(parent), text_(std::move(text)), result_(std::move(result)) {
    setObjectName(QStringLiteral("CipherDialog"));
    setWindowTitle(QStringLiteral("Chiffren"));
    platform::AddHandbuchKey(this, QStringLiteral("chiffren.html"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Method = new QComboBox(this);
    Method->addItems({QStringLiteral("ADFGX (5 \u00D7 5, J als I)"), QStringLiteral("ADFGVX (6 \u00D7 6 mit Ziffern)"),
                      QStringLiteral("Caesar"), QStringLiteral("Vigen\u00E8re")});
    Method->setAccessibleName(QStringLiteral("Verfahren"));
    form->addRow(QStringLiteral("&Verfahren:"), Method);
    Key1 = new QLineEdit(this);
    key1Label_ = new QLabel(this);
    key1Label_->setBuddy(Key1);
    form->addRow(key1Label_, Key1);
    Key2 = new QLineEdit(this);
    key2Label_ = new QLabel(QStringLiteral("&Transpositionsschl\u00FCssel:"), this);
    key2Label_->setBuddy(Key2);
    Key2->setAccessibleName(QStringLiteral("Transpositionsschl\u00FCssel"));
    form->addRow(key2Label_, Key2);
    Shift = new QSpinBox(this);
    Shift->setRange(1, 25);
    Shift->setValue(3);
    shiftLabel_ = new QLabel(QStringLiteral("Verschie&bung:"), this);
    shiftLabel_->setBuddy(Shift);
    Shift->setAccessibleName(QStringLiteral("Verschiebung"));
    form->addRow(shiftLabel_, Shift);
    auto* direction = new QHBoxLayout;
    Encipher = new QRadioButton(QStringLiteral("ve&rschl\u00FCsseln"), this);
    Decipher = new QRadioButton(QStringLiteral("&entschl\u00FCsseln"), this);
    Encipher->setAccessibleName(QStringLiteral("verschl\u00FCsseln"));
    Decipher->setAccessibleName(QStringLiteral("entschl\u00FCsseln"));
    Encipher->setChecked(true);
    direction->addWidget(Encipher);
    direction->addWidget(Decipher);
    form->addRow(QStringLiteral("Richtung:"), direction);
    layout->addLayout(form);
    Problem = new QLabel(this);
    Problem->setStyleSheet(QStringLiteral("color: #b00000;"));
    Problem->setWordWrap(true);
    Problem->setAccessibleName(QStringLiteral("Fehler im Schl\u00FCssel"));
    layout->addWidget(Problem);
    auto* buttons = new QDialogButtonBox(this);
    RunButton = buttons->addButton(QStringLiteral("&Ausf\u00FChren"), QDialogButtonBox::AcceptRole);
    RunButton->setAccessibleName(QStringLiteral("Ausf\u00FChren"));
    QPushButton* close = buttons->addButton(QStringLiteral("Sch&lie\u00DFen"), QDialogButtonBox::RejectRole);
    close->setAccessibleName(QStringLiteral("Schlie\u00DFen"));
    layout->addWidget(buttons);
    connect(RunButton, &QPushButton::clicked, this, [this] { platform::RunGuarded([this] { run(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Method, &QComboBox::currentIndexChanged, this, [this] { methodChanged(); });
    methodChanged();
}

void CipherDialog::methodChanged() {
    const int method = Method->currentIndex();
    const bool adfgvx = method == Adfgx || method == Adfgvx;
    key1Label_->setText(adfgvx ? QStringLiteral("&Schl\u00FCssel des Quadrats:")
                               : QStringLiteral("&Schl\u00FCsselwort:"));
    Key1->setAccessibleName(adfgvx ? QStringLiteral("Schl\u00FCssel des Quadrats")
                                   : QStringLiteral("Schl\u00FCsselwort"));
    // One rule for every key: the umlauts written out, as a German clerk did.
    const QString umlauts = QStringLiteral("\u00C4 \u00D6 \u00DC \u00DF z\u00E4hlen als AE OE UE SS.");
    Key1->setToolTip(
        adfgvx ? QStringLiteral("Buchstaben%1; ").arg(method == Adfgvx ? QStringLiteral(" und Ziffern") : QString()) +
                     umlauts
               : QStringLiteral("Nur Buchstaben; ") + umlauts);
    Key2->setToolTip(QStringLiteral("Buchstaben und Ziffern; ") + umlauts);
    for (QWidget* w : {static_cast<QWidget*>(Key1), static_cast<QWidget*>(key1Label_)}) w->setVisible(method != Caesar);
    for (QWidget* w : {static_cast<QWidget*>(Key2), static_cast<QWidget*>(key2Label_)}) w->setVisible(adfgvx);
    for (QWidget* w : {static_cast<QWidget*>(Shift), static_cast<QWidget*>(shiftLabel_)})
        w->setVisible(method == Caesar);
    Problem->clear();
}

bool CipherDialog::run() {
    const int method = Method->currentIndex();
    const bool decipher = Decipher->isChecked();
    const Text key1 = platform::FromQString(Key1->text());
    const Text key2 = platform::FromQString(Key2->text());
    const QString way = decipher ? QStringLiteral("entschl\u00FCsselt") : QStringLiteral("verschl\u00FCsselt");
    auto refuse = [this](const QString& why) {
        Problem->setText(why);
        return false;
    };
    Problem->clear();
    const Text text = text_();
    if (text.empty()) {
        platform::MessageBoxWarning(lettrix::messages::kEmptyInput);
        return false;
    }
    if (method == Adfgx || method == Adfgvx) {
        const AdfgvxSize size = method == Adfgx ? AdfgvxSize::Five : AdfgvxSize::Six;
        if (lettrix::AdfgvxSquareKey(key1, size).empty())
            return refuse(QStringLiteral("Der Schl\u00FCssel des Quadrats braucht mindestens einen Buchstaben."));
        const Text transposition = lettrix::TranspositionKey(key2);
        if (transposition.empty())
            return refuse(QStringLiteral("Der Transpositionsschl\u00FCssel braucht mindestens einen Buchstaben."));
        const Text square = lettrix::AdfgvxSquare(key1, size);
        const QString name = size == AdfgvxSize::Five ? QStringLiteral("ADFGX") : QStringLiteral("ADFGVX");
        if (decipher) {
            lettrix::AdfgvxResult r = lettrix::DecipherAdfgvx(text, square, transposition, size);
            result_(std::move(r.text), name + QStringLiteral(" ") + way);
            if (r.skipped > 0)
                platform::MessageBoxWarning(
                    QStringLiteral("Ein einzelner Buchstabe am Ende ergibt kein Zeichen und wurde \u00FCbersprungen."));
        } else {
            lettrix::AdfgvxResult r = lettrix::EncipherAdfgvx(text, square, transposition, size, 5);
            const lettrix::SkippedText skipped = lettrix::FindSkipped(text, lettrix::AdfgvxTakes(size));
            if (skipped.count > 0)
                platform::MessageBoxWarning(lettrix::messages::SkippedCharacters(skipped.count, skipped.names));
            if (r.text.empty()) {
                platform::MessageBoxWarning(lettrix::messages::kNothingToEncipher);
                return false;
            }
            result_(std::move(r.text), name + QStringLiteral(" ") + way);
        }
        return true;
    }
    if (method == Caesar) {
        // A shift typed outside 1-25 is refused, not quietly replaced.
        if (!Shift->hasAcceptableInput())
            return refuse(QStringLiteral("Die Verschiebung muss zwischen 1 und 25 liegen."));
        const int shift = Shift->value();
        result_(lettrix::Caesar(text, decipher ? 26 - shift : shift),
                QStringLiteral("Caesar %1 (%2)").arg(way).arg(shift));
        return true;
    }
    const Text key = lettrix::VigenereKey(key1);
    if (key.empty())
        return refuse(QStringLiteral("Das Schl\u00FCsselwort darf nur aus Buchstaben bestehen (\u00C4 \u00D6 \u00DC "
                                     "\u00DF z\u00E4hlen als AE OE UE SS)."));
    Text out;
    lettrix::Vigenere(key, decipher).Feed(text, out);
    result_(std::move(out), QStringLiteral("Vigen\u00E8re ") + way);
    return true;
}
