// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SheetDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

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
        auto* layout = new QVBoxLayout(&dialog);
        QCheckBox* labels = Option(&dialog, QStringLiteral("&Zeichen unter jedem Bild"), settings.options.labels);
        QCheckBox* title = Option(&dialog, QStringLiteral("&Titelzeile"), settings.options.title);
        auto* titleText = new QLineEdit(settings.title, &dialog);
        titleText->setAccessibleName(QStringLiteral("Titel"));
        titleText->setEnabled(settings.options.title);
        QObject::connect(title, &QCheckBox::toggled, titleText, &QWidget::setEnabled);
        QCheckBox* key =
            Option(&dialog, QStringLiteral("&Schl\u00FCssel: das ganze Alphabet der Familie"), settings.options.key);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(labels);
        layout->addWidget(title);
        layout->addWidget(titleText);
        layout->addWidget(key);
        layout->addWidget(buttons);
        labels->setFocus();
        if (dialog.exec() != QDialog::Accepted) return false;
        settings.options.labels = labels->isChecked();
        settings.options.title = title->isChecked();
        settings.options.key = key->isChecked();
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
