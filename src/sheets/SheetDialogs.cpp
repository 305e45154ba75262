// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SheetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Handbuch.h"

namespace platform {
namespace {

const QString kPdfFilter = QStringLiteral("PDF-Dokument (*.pdf)");
const QString kPngFilter = QStringLiteral("PNG-Bild, 300 dpi (*.png)");
const QString kSvgFilter = QStringLiteral("SVG-Grafik (*.svg)");

QCheckBox* Option(QWidget* parent, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setAccessibleName(QString(caption).remove(u'&'));
    box->setChecked(checked);
    return box;
}

class QtSheetDialogs : public SheetDialogs {
public:
    bool chooseSettings(QWidget* parent, SheetSettings& settings) override {
        QDialog dialog(parent);
        dialog.setWindowTitle(QStringLiteral("Bogen einrichten"));
        dialog.setObjectName(QStringLiteral("SheetSettingsDialog"));
        platform::AddHandbuchKey(&dialog, QStringLiteral("arbeitsblaetter.html"));
        auto* layout = new QVBoxLayout(&dialog);
        QCheckBox* labels = Option(&dialog, QStringLiteral("&Zeichen unter jedem Bild"), settings.options.labels);
        QCheckBox* title = Option(&dialog, QStringLiteral("&Titelzeile"), settings.options.title);
        auto* titleText = new QLineEdit(settings.title, &dialog);
        titleText->setAccessibleName(QStringLiteral("Titel"));
        titleText->setEnabled(settings.options.title);
        QObject::connect(title, &QCheckBox::toggled, titleText, &QWidget::setEnabled);
        QCheckBox* key =
            Option(&dialog, QStringLiteral("&Schl\u00FCssel: das ganze Alphabet der Familie"), settings.options.key);
        // An exercise hides every character; its solution is offered with it.
        QCheckBox* exercise =
            Option(&dialog, QStringLiteral("\u00DC&bungsblatt: kein Zeichen, K\u00E4stchen f\u00FCr die Antworten"),
                   settings.options.exercise);
        QCheckBox* solution =
            Option(&dialog, QStringLiteral("&L\u00F6sung auf eigenen Seiten anh\u00E4ngen"), settings.options.solution);
        solution->setEnabled(settings.options.exercise);
        QObject::connect(exercise, &QCheckBox::toggled, solution, &QWidget::setEnabled);
        QCheckBox* nameLine =
            Option(&dialog, QStringLiteral("&Name und Datum unter dem Titel"), settings.options.nameLine);
        auto* form = new QFormLayout;
        auto* size = new QSpinBox(&dialog);
        size->setRange(static_cast<int>(lettrix::kSheetSmallestSign), static_cast<int>(lettrix::kSheetLargestSign));
        size->setSuffix(QStringLiteral(" mm"));
        size->setValue(static_cast<int>(std::lround(settings.options.sign)));
        size->setAccessibleName(QStringLiteral("Zeichengr\u00F6\u00DFe in Millimetern"));
        auto* paper = new QComboBox(&dialog);
        paper->addItem(QStringLiteral("A4"), static_cast<int>(lettrix::SheetPaper::A4));
        paper->addItem(QStringLiteral("A5"), static_cast<int>(lettrix::SheetPaper::A5));
        paper->addItem(QStringLiteral("Letter"), static_cast<int>(lettrix::SheetPaper::Letter));
        paper->setCurrentIndex(paper->findData(static_cast<int>(settings.paper)));
        paper->setAccessibleName(QStringLiteral("Papier"));
        auto* sizeLabel = new QLabel(QStringLiteral("Zeichen&gr\u00F6\u00DFe:"), &dialog);
        sizeLabel->setBuddy(size);
        auto* paperLabel = new QLabel(QStringLiteral("&Papier:"), &dialog);
        paperLabel->setBuddy(paper);
        form->addRow(sizeLabel, size);
        form->addRow(paperLabel, paper);
        QCheckBox* landscape = Option(&dialog, QStringLiteral("&Querformat"), settings.landscape);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(labels);
        layout->addWidget(title);
        layout->addWidget(titleText);
        layout->addWidget(key);
        layout->addWidget(exercise);
        layout->addWidget(solution);
        layout->addWidget(nameLine);
        layout->addLayout(form);
        layout->addWidget(landscape);
        layout->addWidget(buttons);
        labels->setFocus();
        if (dialog.exec() != QDialog::Accepted) return false;
        settings.options.labels = labels->isChecked();
        settings.options.title = title->isChecked();
        settings.options.key = key->isChecked();
        settings.options.exercise = exercise->isChecked();
        settings.options.solution = exercise->isChecked() && solution->isChecked();
        settings.options.nameLine = nameLine->isChecked();
        settings.options.sign = size->value();
        settings.paper = static_cast<lettrix::SheetPaper>(paper->currentData().toInt());
        settings.landscape = landscape->isChecked();
        settings.title = titleText->text();
        return true;
    }

    void preview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint) override {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Druckvorschau"));
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter* target) { paint(*target); });
        dialog.exec();
    }

    QString chooseExportFile(QWidget* parent) override {
        // Starts in the home folder every time: nothing is remembered.
        QFileDialog dialog(parent, QStringLiteral("Bogen exportieren"), QDir::homePath());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({kPdfFilter, kPngFilter, kSvgFilter});
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return WithSheetSuffix(dialog.selectedFiles().constFirst(), dialog.selectedNameFilter());
    }
};

SheetDialogs* gDialogs = nullptr;

}  // namespace

SheetDialogs* SetSheetDialogs(SheetDialogs* dialogs) {
    SheetDialogs* old = gDialogs;
    gDialogs = dialogs;
    return old;
}

SheetDialogs& CurrentSheetDialogs() {
    static QtSheetDialogs real;
    return gDialogs != nullptr ? *gDialogs : real;
}

QString WithSheetSuffix(const QString& path, const QString& chosenFilter) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf") || suffix == QLatin1String("png") || suffix == QLatin1String("svg")) return path;
    if (chosenFilter == kPngFilter) return path + QStringLiteral(".png");
    if (chosenFilter == kSvgFilter) return path + QStringLiteral(".svg");
    return path + QStringLiteral(".pdf");
}

}  // namespace platform
