// SPDX-License-Identifier: GPL-3.0-or-later
#include "signs/SignPainter.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <cmath>

#include "core/codes/morse.h"
#include "core/cp1252.h"
#include "core/graphic/picture_names.h"
#include "core/graphic/sheet_text.h"
#include "core/graphic/signal_tables.h"

namespace signs {
namespace {

namespace sig = lettrix::signal_codes;

const QColor kInk(0x10, 0x10, 0x10);
const QColor kOutline(0x40, 0x40, 0x40);

constexpr double kSize = kPictureSize;

// The ground of each family's pictures.
QColor FamilyBackground(int family) {
    switch (family) {
        case lettrix::kFamilyFlags: return QColor(0xEE, 0xF2, 0xF6);
        case lettrix::kFamilySemaphore: return QColor(0xF3, 0xF1, 0xE8);
        case lettrix::kFamilyBraille: return QColor(0xFB, 0xFA, 0xF4);
        default: return Qt::white;
    }
}

void Canvas(QPainter& p, const QColor& background) { p.fillRect(QRectF(0, 0, kSize, kSize), background); }

QFont PixelFont(int pixels, bool bold = true) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The character small in the bottom-right corner, on a white tag.
void DrawCornerLabel(QPainter& p, char c) {
    const QString text = CharacterLabel(c);
    p.save();
    p.setFont(PixelFont(10));
    const QFontMetrics fm(p.font());
    const int w = std::max(fm.horizontalAdvance(text) + 4, 11);
    const QRectF tag(kSize - w - 1.5, kSize - 13.5, w, 12);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    p.setBrush(Qt::white);
    p.drawRect(tag);
    p.setPen(kInk);
    p.drawText(tag, Qt::AlignCenter, text);
    p.restore();
}

// A character without a sign in its family: a dashed, empty outline with
// "kein Signal" in it, nothing that could pass for a sign.
void PaintNoSignal(QPainter& p, const QColor& background) {
    p.fillRect(QRectF(0, 0, kSize, kSize), background);
    p.save();
    QPen dashed(QColor(0x70, 0x70, 0x70), 1, Qt::DashLine);
    dashed.setDashPattern({3, 2});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 4.5, kSize - 9, kSize - 20));
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setFont(PixelFont(9, false));
    p.drawText(QRectF(4.5, 4.5, kSize - 9, kSize - 20), Qt::AlignCenter, QStringLiteral("kein\nSignal"));
    p.restore();
}

// A mark drawn large in the middle of `area`.
void DrawBigMark(QPainter& p, const QRectF& area, char c, int pixels) {
    p.save();
    p.setPen(kInk);
    p.setFont(PixelFont(pixels));
    p.drawText(area, Qt::AlignCenter, QString(QChar(c)));
    p.restore();
}

// --- flags

QColor FlagColour(sig::FlagColour c) {
    switch (c) {
        case sig::FlagColour::White: return QColor(0xFF, 0xFF, 0xFF);
        case sig::FlagColour::Red: return QColor(0xD8, 0x1E, 0x28);
        case sig::FlagColour::Blue: return QColor(0x10, 0x3C, 0xA8);
        case sig::FlagColour::Yellow: return QColor(0xFF, 0xCC, 0x00);
        case sig::FlagColour::Black: return QColor(0x00, 0x00, 0x00);
    }
    return Qt::magenta;
}

QPainterPath FlagOutline(sig::FlagShape shape, const QRectF& r) {
    QPainterPath path;
    const double midY = r.center().y();
    switch (shape) {
        case sig::FlagShape::Square: path.addRect(r); break;
        case sig::FlagShape::Swallowtail:
            path.addPolygon(QPolygonF({r.topLeft(), r.topRight(), QPointF(r.right() - r.width() * 0.3, midY),
                                       r.bottomRight(), r.bottomLeft(), r.topLeft()}));
            break;
        case sig::FlagShape::Pennant:
            path.addPolygon(QPolygonF({r.topLeft(), QPointF(r.right(), midY - r.height() * 0.1),
                                       QPointF(r.right(), midY + r.height() * 0.1), r.bottomLeft(), r.topLeft()}));
            break;
    }
    return path;
}

// Fills the parts of a flag, each cut to the flag's outline. The painter is
// never clipped: paths cut by paths draw alike on screen, in PDF and in SVG.
class FlagFill {
public:
    FlagFill(QPainter& p, const QPainterPath& outline) : p_(p), outline_(outline) {}
    void path(const QPainterPath& part, const QColor& colour) { p_.fillPath(part.intersected(outline_), colour); }
    void rect(const QRectF& r, const QColor& colour) {
        QPainterPath part;
        part.addRect(r);
        path(part, colour);
    }
    void polygon(const QColor& colour, std::initializer_list<QPointF> points) {
        QPainterPath part;
        part.addPolygon(QPolygonF(QList<QPointF>(points)));
        part.closeSubpath();
        path(part, colour);
    }
    void disc(const QPointF& centre, double radius, const QColor& colour) {
        QPainterPath part;
        part.addEllipse(centre, radius, radius);
        path(part, colour);
    }
    // A straight band of the given width along a line.
    void band(const QPointF& from, const QPointF& to, double width, const QColor& colour) {
        QPainterPath line(from);
        line.lineTo(to);
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(Qt::FlatCap);
        path(stroker.createStroke(line), colour);
    }

private:
    QPainter& p_;
    QPainterPath outline_;
};

void DrawFlagPattern(FlagFill& fill, const sig::FlagDesign& d, const QRectF& r) {
    auto col = [&](int i) { return FlagColour(d.colours[static_cast<std::size_t>(i)]); };
    const bool pennant = d.shape == sig::FlagShape::Pennant;
    const double L = r.left(), T = r.top(), W = r.width(), H = r.height();
    fill.rect(r, col(0));
    switch (d.pattern) {
        case sig::FlagPattern::Plain: break;
        case sig::FlagPattern::VerticalStripes:
        case sig::FlagPattern::HorizontalStripes: {
            // Equal stripes; neighbours of one colour are painted as one band,
            // so that no seam shows between them.
            const bool vertical = d.pattern == sig::FlagPattern::VerticalStripes;
            for (int i = 0; i < d.count;) {
                int j = i + 1;
                while (j < d.count && d.colours[static_cast<std::size_t>(j)] == d.colours[static_cast<std::size_t>(i)])
                    ++j;
                const double from = static_cast<double>(i) / d.count, to = static_cast<double>(j) / d.count;
                fill.rect(vertical ? QRectF(L + W * from, T, W * (to - from), H)
                                   : QRectF(L, T + H * from, W, H * (to - from)),
                          col(i));
                i = j;
            }
            break;
        }
        case sig::FlagPattern::Diamond:
            fill.polygon(col(1), {QPointF(L + W / 2, T), QPointF(L + W, T + H / 2), QPointF(L + W / 2, T + H),
                                  QPointF(L, T + H / 2)});
            break;
        case sig::FlagPattern::Disc: {
            const QPointF centre(pennant ? L + W * 0.3 : L + W / 2, T + H / 2);
            fill.disc(centre, H * (pennant ? 0.26 : 0.3), col(1));
            break;
        }
        case sig::FlagPattern::Checks:
            for (int i = 0; i < d.grid; ++i)
                for (int j = 0; j < d.grid; ++j)
                    fill.rect(QRectF(L + W * i / d.grid, T + H * j / d.grid, W / d.grid, H / d.grid), col((i + j) % 2));
            break;
        case sig::FlagPattern::Saltire:
            fill.band(QPointF(L - 2, T - 2 * H / W), QPointF(L + W + 2, T + H + 2 * H / W), H * 0.2, col(1));
            fill.band(QPointF(L - 2, T + H + 2 * H / W), QPointF(L + W + 2, T - 2 * H / W), H * 0.2, col(1));
            break;
        case sig::FlagPattern::Cross: {
            const double bar = H * 0.22;
            const double x = pennant ? L + W * 0.28 : L + W / 2;
            fill.rect(QRectF(x - bar / 2, T, bar, H), col(1));
            fill.rect(QRectF(L, T + H / 2 - bar / 2, W, bar), col(1));
            break;
        }
        case sig::FlagPattern::Nested: {
            const double step = d.count == 2 ? 0.25 : 1.0 / 6.0;
            for (int i = 1; i < d.count; ++i)
                fill.rect(r.adjusted(W * step * i, H * step * i, -W * step * i, -H * step * i), col(i));
            break;
        }
        case sig::FlagPattern::DiagonalHalves:
            fill.polygon(col(1), {r.topLeft(), r.bottomRight(), r.bottomLeft()});
            break;
        case sig::FlagPattern::DiagonalQuarters: {
            const QPointF c = r.center();
            fill.polygon(col(0), {r.topLeft(), r.topRight(), c});
            fill.polygon(col(1), {r.topRight(), r.bottomRight(), c});
            fill.polygon(col(2), {r.bottomRight(), r.bottomLeft(), c});
            fill.polygon(col(3), {r.bottomLeft(), r.topLeft(), c});
            break;
        }
        case sig::FlagPattern::DiagonalStripes: {
            // Bands between lines x + y = const, rising towards the fly.
            const int bands = 9;
            const double s = (W + H) / bands;
            for (int k = 0; k < bands; ++k) {
                const double a = k * s, b = (k + 1) * s;
                fill.polygon(col(k % 2), {QPointF(L + a, T), QPointF(L + b, T), QPointF(L + b - 200, T + 200),
                                          QPointF(L + a - 200, T + 200)});
            }
            break;
        }
        case sig::FlagPattern::Quarters:
            fill.rect(QRectF(L, T, W / 2, H / 2), col(0));
            fill.rect(QRectF(L + W / 2, T, W / 2, H / 2), col(1));
            fill.rect(QRectF(L, T + H / 2, W / 2, H / 2), col(2));
            fill.rect(QRectF(L + W / 2, T + H / 2, W / 2, H / 2), col(3));
            break;
    }
}

void DrawStaff(QPainter& p) {
    p.setPen(QPen(QColor(0x6B, 0x4A, 0x2B), 2));
    p.drawLine(QPointF(6, 3), QPointF(6, 54));
}

void PaintFlag(QPainter& p, char c) {
    const QColor background = FamilyBackground(lettrix::kFamilyFlags);
    const auto design = sig::SignalFlagFor(c);
    if (!design) {
        PaintNoSignal(p, background);
        return;
    }
    Canvas(p, background);
    DrawStaff(p);
    const QRectF r = design->shape == sig::FlagShape::Pennant ? QRectF(7.5, 5.5, 47, 34) : QRectF(7.5, 5.5, 45, 34);
    const QPainterPath outline = FlagOutline(design->shape, r);
    FlagFill fill(p, outline);
    DrawFlagPattern(fill, *design, r);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

// --- semaphore

QPointF ArmDirection(int position) {
    const double a = position * M_PI / 4.0;  // clockwise from straight down
    return QPointF(-std::sin(a), std::cos(a));
}

// A signaller facing the viewer with a flag in each hand; `origin` is the
// point between the shoulders.
void DrawSignaller(QPainter& p, QPointF origin, double scale, const sig::SemaphorePose& pose) {
    p.save();
    p.translate(origin);
    p.scale(scale, scale);
    const QColor body(0x24, 0x34, 0x58);
    // legs and body
    p.setPen(QPen(body, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-2.5, 15), QPointF(-4, 29));
    p.drawLine(QPointF(2.5, 15), QPointF(4, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPolygon(QPolygonF({QPointF(-5, -1), QPointF(5, -1), QPointF(4, 16), QPointF(-4, 16)}));
    // head
    p.setBrush(QColor(0xE8, 0xC0, 0x98));
    p.setPen(QPen(QColor(0x7A, 0x55, 0x30), 0.8));
    p.drawEllipse(QPointF(0, -6.5), 4, 4.2);

    auto arm = [&](QPointF shoulder, int position, bool viewersLeft) {
        const QPointF d = ArmDirection(position);
        const QPointF hand = shoulder + d * 12.0;
        const QPointF tip = hand + d * 10.0;
        p.setPen(QPen(body, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(shoulder, hand);
        p.setPen(QPen(QColor(0x5A, 0x3A, 0x1A), 1.1));
        p.drawLine(hand, tip);
        // The flag hangs from the stick's end towards the upper side, or away
        // from the body when the stick stands straight up or down.
        QPointF n(-d.y(), d.x());
        if (std::abs(n.y()) < 1e-6)
            n = QPointF(viewersLeft ? -1 : 1, 0);
        else if (n.y() > 0)
            n = -n;
        if (std::abs(d.x()) < 1e-6) n = QPointF(viewersLeft ? -1 : 1, 0);
        const double s = 8.0;
        const QPointF a = tip - d * s;  // lower hoist corner
        const QPointF b = a + n * s;
        const QPointF c = tip + n * s;  // upper fly corner
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD8, 0x1E, 0x28));
        p.drawPolygon(QPolygonF({tip, a, c}));
        p.setBrush(QColor(0xFF, 0xCC, 0x00));
        p.drawPolygon(QPolygonF({a, b, c}));
        p.setPen(QPen(kOutline, 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({tip, a, b, c}));
    };
    arm(QPointF(-4, 0), pose.rightArm, true);
    arm(QPointF(4, 0), pose.leftArm, false);
    p.restore();
}

void PaintSemaphore(QPainter& p, char c) {
    const QColor background = FamilyBackground(lettrix::kFamilySemaphore);
    const auto pose = sig::SemaphoreFor(c);
    if (!pose) {
        PaintNoSignal(p, background);
        return;
    }
    Canvas(p, background);
    if (pose->afterNumeralSign) {
        // Two figures side by side, read left to right: the numeral sign
        // on a white panel, then the digit's letter, a little larger.
        // Neither reaches into the other's half.
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1.5, 4.5, 25, 42), 2, 2);
        DrawSignaller(p, QPointF(14, 24.5), 0.58, sig::kSemaphoreNumeralSign);
        DrawSignaller(p, QPointF(42.5, 23), 0.62, *pose);
    } else {
        DrawSignaller(p, QPointF(29.5, 24), 1.0, *pose);
    }
}

// --- Braille

void DrawBrailleCell(QPainter& p, QPointF centre, std::uint8_t dots, double dx, double dy, double radius) {
    for (int dot = 0; dot < 6; ++dot) {
        const QPointF at(centre.x() + (dot < 3 ? -dx : dx), centre.y() + (dot % 3 - 1) * dy);
        if (dots & (1u << dot)) {
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(at, radius, radius);
        } else {
            p.setPen(QPen(QColor(0xBB, 0xBB, 0xBB), 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(at, radius * 0.45, radius * 0.45);
        }
    }
}

// One or two cells in the middle of the square; `y` is the middle of the
// cells (a little above the square's middle where a corner label goes).
void DrawBrailleSign(QPainter& p, const sig::BrailleSign& sign, double y) {
    if (sign.count == 2) {
        for (int i = 0; i < 2; ++i)
            DrawBrailleCell(p, QPointF(i == 0 ? 15.5 : 42.5, y), sign.cells[static_cast<std::size_t>(i)], 5.5, 11, 4);
    } else {
        DrawBrailleCell(p, QPointF(29.5, y), sign.count ? sign.cells[0] : 0, 7.5, 13, 5);
    }
}

void PaintBraille(QPainter& p, char c, double y) {
    Canvas(p, FamilyBackground(lettrix::kFamilyBraille));
    if (const auto sign = sig::BrailleFor(c))
        DrawBrailleSign(p, *sign, y);
    else if (lettrix::HasOwnSign(lettrix::kFamilyBraille, c))
        // A sign of the Braille table besides the pictures' (\xC4, !, ...).
        DrawBrailleSign(p, lettrix::SheetBrailleSigns(lettrix::TextView(&c, 1))[0], y);
    else
        DrawBigMark(p, QRectF(0, 0, kSize, 46), c, 26);
}

// --- Morse

// In the proportions of ITU-R M.1677-1: a dash is three dots long, the gap
// between the elements of a sign one dot. A long sign is drawn narrower,
// every element and gap alike, so that it keeps a margin to the frame. `y`
// is the middle of the sign. Every sign of the program's Morse table.
void PaintMorse(QPainter& p, char c, double y) {
    Canvas(p, FamilyBackground(lettrix::kFamilyMorse));
    const lettrix::TextView code = c == ' ' ? lettrix::TextView() : lettrix::MorseSign(c);
    double units = 0;  // the sign's length in dots
    for (char s : code) units += s == '.' ? 1 : 3;
    if (!code.empty()) units += static_cast<double>(code.size() - 1);
    constexpr double kLargestDot = 6.0;
    constexpr double kWidest = kSize - 10;  // 5 units of margin on either side
    const double dot = units > 0 ? std::min(kLargestDot, kWidest / units) : kLargestDot;
    double x = (kSize - units * dot) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (char s : code) {
        if (s == '.') {
            p.drawEllipse(QRectF(x, y - dot / 2, dot, dot));
            x += 2 * dot;
        } else {
            p.drawRoundedRect(QRectF(x, y - dot / 2, 3 * dot, dot), dot / 3, dot / 3);
            x += 4 * dot;
        }
    }
}

}  // namespace

QString CharacterLabel(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (c == ' ') return QString(QChar(0x2423));
    // A line break as the return arrow, another control character as its
    // control picture: the character itself would show nothing.
    if (c == '\r' || c == '\n') return QString(QChar(0x21B5));
    if (b < 32) return QString(QChar(0x2400 + b));
    if (b == 127) return QString(QChar(0x2421));
    return QString(QChar(static_cast<char16_t>(lettrix::Cp1252ToUnicode(b))));
}

void PaintNoSignal(QPainter& p, int family, char c, bool cornerLabel) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PaintNoSignal(p, FamilyBackground(family));
    if (cornerLabel) DrawCornerLabel(p, c);
    p.restore();
}

void PaintSign(QPainter& p, int family, char c, bool cornerLabel) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Without the corner label the sign stands in the middle of the square.
    const double middle = cornerLabel ? 23.0 : kSize / 2.0;
    switch (family) {
        case lettrix::kFamilyFlags: PaintFlag(p, c); break;
        case lettrix::kFamilySemaphore: PaintSemaphore(p, c); break;
        case lettrix::kFamilyBraille: PaintBraille(p, c, cornerLabel ? 24.0 : middle); break;
        default: PaintMorse(p, c, middle); break;
    }
    if (cornerLabel) DrawCornerLabel(p, c);
    p.restore();
}

void PaintBrailleSign(QPainter& p, const lettrix::signal_codes::BrailleSign& sign) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Canvas(p, FamilyBackground(lettrix::kFamilyBraille));
    DrawBrailleSign(p, sign, kSize / 2.0);
    p.restore();
}

void PaintPlaceholder(QPainter& p) {
    p.save();
    Canvas(p, QColor(0xE4, 0xE4, 0xE4));
    p.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1));
    p.restore();
}

namespace {

template <typename Paint>
QImage Draw(int size, Paint paint) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(size / kSize, size / kSize);
    paint(p);
    return image;
}

}  // namespace

QImage DrawSign(int family, char c, int size, bool cornerLabel) {
    return Draw(size, [&](QPainter& p) { PaintSign(p, family, c, cornerLabel); });
}

QImage DrawBrailleSign(const lettrix::signal_codes::BrailleSign& sign, int size) {
    return Draw(size, [&](QPainter& p) { PaintBrailleSign(p, sign); });
}

QImage DrawNoSignal(int family, char c, int size, bool cornerLabel) {
    return Draw(size, [&](QPainter& p) { PaintNoSignal(p, family, c, cornerLabel); });
}

QImage DrawPlaceholder(int size) {
    return Draw(size, [](QPainter& p) { PaintPlaceholder(p); });
}

}  // namespace signs
