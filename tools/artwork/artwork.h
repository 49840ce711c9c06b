// Shared helpers and the painter functions of every skin image.
#pragma once

#include <cstdint>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>

class QPainter;

namespace artwork {

// 0xRRGGBB plus an optional alpha.
inline QColor hex(std::uint32_t rgb, int alpha = 255) {
    return QColor(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff), alpha);
}

// splitmix64: scattered details (stars, ridges) land in the same place on every run.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint64_t state_;
};

// Fonts. Text is always turned into outlines, so hinting plays no part.
QFont uiFont(int pixelSize, bool bold); // Noto Sans CJK SC
QFont logoFont(int pixelSize);          // Noto Serif CJK SC Bold, falls back to the sans face
bool fontsAvailable(QString* missing);

// Glyph outlines of text, centred on a point by their ink bounds.
QPainterPath centredText(const QString& text, const QFont& font, QPointF centre);

// Transparent premultiplied canvas of size pixels drawn at scale: it holds size * scale
// device pixels, and a painter on it works in the 1x coordinates of size.
QImage canvas(QSize size, qreal scale = 1);

// The 1x size of a canvas, whatever scale it is drawn at.
QSize logicalSize(const QImage& img);

// Three box-blur passes (close to a Gaussian) over a premultiplied image. The radius is in 1x
// pixels, so a canvas drawn at 2x blurs by twice as many device pixels and looks the same.
QImage blur(const QImage& src, int logicalRadius);

// A shape filled with one colour and blurred (soft shadows and glows), on a layer as large and
// as finely drawn as the painter's canvas; the painter draws it at the origin.
void paintSoftShape(QPainter& p, const QPainterPath& shape, const QColor& colour, int radius);

// Draws text outlines as embossed gold lettering: dark rim, gradient fill, top sheen.
void goldLettering(QPainter& p, const QPainterPath& glyphs, double rim);

// Small four-way diamond used as a jewel stud in ornament lines.
void diamondStud(QPainter& p, QPointF centre, double radius, const QColor& light,
                 const QColor& dark);

// The game emblem (gold ring, night-blue disc, crescent and star) fitted to a square box.
void paintEmblem(QPainter& p, const QRectF& box);

// Painters. Each receives a transparent canvas of the final size (premultiplied ARGB, or RGB32
// for opaque images), at scale 1 for <id>.png or 2 for <id>@2x.png, and draws in 1x
// coordinates: vector shapes and text come out sharp at either scale.
void paintLauncherPanel(QImage& img);
void paintPageButton(QImage& img, const QString& label);
void paintRoundButton(QImage& img, bool exitGlyph);

enum class CaptionGlyph { Settings, Speaker, SpeakerMuted, ToTray, Minimise, Maximise, Restore };
void paintCaptionBand(QImage& img);
void paintCaptionEnd(QImage& img, bool rightEnd);
void paintCaptionButton(QImage& img, CaptionGlyph glyph);
void paintCaptionClose(QImage& img);

enum class BorderPiece { Bottom, Left, Right, BottomLeft, BottomRight };
void paintBorder(QImage& img, BorderPiece piece);

void paintWindowIcon(QImage& img);
void paintAppIcon(QImage& img);

void paintUpdateDialog(QImage& img);
void paintProgressFill(QImage& img);

} // namespace artwork
