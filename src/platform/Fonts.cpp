// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Fonts.h"

#include <QFontInfo>
#include <QPalette>

namespace platform {

namespace {

// Where "MS Sans Serif" is missing, a narrow sans serif keeps the captions
// inside their controls better than the system's default face; the other
// named faces are substituted by fontconfig (Liberation fonts).
void InstallFontSubstitutes() {
    static const bool installed = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        return true;
    }();
    (void)installed;
}

}  // namespace

namespace {

// The substitute of "MS Sans Serif" runs a few per cent wider than the face
// the captions were fitted to; slightly tighter letters keep every caption
// inside its control.
void FitSubstitute(QFont& f) {
    const bool substituted = f.family() == QLatin1String("MS Sans Serif") && QFontInfo(f).family() != f.family();
    // Set either way, so that a control's font never takes the spacing of
    // its parent's.
    f.setLetterSpacing(QFont::PercentageSpacing, substituted ? 96 : 100);
}

}  // namespace

QFont PixelFont(const QString& family, int pixels, bool bold, bool italic) {
    InstallFontSubstitutes();
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    FitSubstitute(f);
    return f;
}

QFont PointFont(const QString& family, int points, bool bold, bool italic) {
    InstallFontSubstitutes();
    QFont f(family);
    f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    FitSubstitute(f);
    return f;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

}  // namespace platform
