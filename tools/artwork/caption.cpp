// Game window chrome: the 30-pixel caption band, its end pieces and buttons,
// and the 8-pixel border. Every piece takes its colours from the same row and
// edge tables so the pieces line up seamlessly wherever they are tiled.
#include "artwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <QLinearGradient>
#include <QPainter>

namespace artwork {

namespace {

// Every caption piece fills rows 0 to 29 from captionRow, so anything tiled beside them must be
// this height to line up.
constexpr int kCaptionHeight = 30;

// Each channel is interpolated linearly and rounded, and alpha is dropped, so the result is
// opaque. For example, red 0x47 (71) to 0x30 (48) at t=0.5 gives lround(59.5) = 60.
QColor mix(const QColor& a, const QColor& b, double t) {
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()));
}

// Colour of caption row y: dark edge, gold line, a two-part glossy gradient,
// a dim gold line and a dark edge toward the client area.
QColor captionRow(int y) {
    // Row 0 and row 1 equal borderProfile entries 0 and 1, and rows 28 and 29 equal entries 6 and
    // 7. The caption therefore shares its outer and inner edges with the border. Rows 2..13 run t
    // from 0 to 1 over the first gradient, and rows 14..27 run over the second.
    if (y <= 0)
        return hex(0x0d0a13);
    if (y == 1)
        return hex(0x9a7640);
    if (y <= 13)
        return mix(hex(0x473860), hex(0x30264a), (y - 2) / 11.0);
    if (y <= 27)
        return mix(hex(0x251d38), hex(0x1a1428), (y - 14) / 13.0);
    if (y == 28)
        return hex(0x54402a);
    return hex(0x0d0a13);
}

// Border colours from the outer edge inward.
const std::array<QColor, 8>& borderProfile() {
    // Each index is a distance in 1x pixels from the outer edge, so index 0 is the outermost line
    // and index 7 is the line next to the client area.
    static const std::array<QColor, 8> profile = {
        hex(0x0d0a13), hex(0x9a7640), hex(0x3e3156), hex(0x32284a),
        hex(0x2a213e), hex(0x231b33), hex(0x54402a), hex(0x0d0a13),
    };
    return profile;
}

// Rows are one logical pixel tall; on a canvas with a device pixel ratio the painter scales them,
// so at 2x each row fills two device rows.
void fillCaptionRows(QPainter& p, int width) {
    for (int y = 0; y < kCaptionHeight; ++y)
        p.fillRect(QRect(0, y, width, 1), captionRow(y));
}

// Pieces whose colour depends on the distance from one vertical and one
// horizontal outer edge. The outer corner is rounded; coverage and colour
// are averaged over 4x4 samples per device pixel. Distances, the radius and
// the row handed to colourAt are in 1x pixels, so a 2x canvas gets the same
// bands with a finer curve.
template <typename ColourAt>
void paintCornerPiece(QImage& img, bool outerLeft, bool outerTop, double radius,
                      ColourAt colourAt) {
    // Each device pixel is split into 4×4 sample points, and each point is converted to logical
    // units. The distance d is taken from the nearer outer edge. Inside the radius×radius corner
    // square, d is instead measured from the arc, and a negative d means the point lies outside
    // the rounded corner.
    const double scale = img.devicePixelRatio();
    const int w = img.width(), h = img.height();
    const double logicalW = w / scale, logicalH = h / scale;
    constexpr int n = 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int covered = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const double px = (x + (sx + 0.5) / n) / scale;
                    const double py = (y + (sy + 0.5) / n) / scale;
                    const double dx = outerLeft ? px : logicalW - px;
                    const double dy = outerTop ? py : logicalH - py;
                    double d = std::min(dx, dy);
                    if (dx < radius && dy < radius)
                        d = radius - std::hypot(radius - dx, radius - dy);
                    if (d < 0)
                        continue;
                    // Truncation picks the whole 1x band the sample lies in. The row comes from
                    // the device pixel, not the sample, so at 2x device rows 0 and 1 both ask for
                    // row 0.
                    const QColor c = colourAt(int(d), int(y / scale));
                    ++covered;
                    r += c.red();
                    g += c.green();
                    b += c.blue();
                }
            }
            // Pixels with no covered sample are left as the canvas already holds them.
            if (covered == 0)
                continue;
            // Alpha is the covered fraction of the 16 samples, rounded: 8 covered gives (2040 + 8)
            // / 16 = 128. Colour is averaged over the covered samples only, again rounded.
            const int alpha = (covered * 255 + n * n / 2) / (n * n);
            img.setPixelColor(x, y,
                              QColor((r + covered / 2) / covered, (g + covered / 2) / covered,
                                     (b + covered / 2) / covered, alpha));
        }
    }
}

// Glyphs are drawn in parchment with a dark drop one pixel below.
void drawGlyph(QPainter& p, const QPainterPath& filled, const QPainterPath& stroked, double width,
               const QColor& colour = hex(0xecdcb4)) {
    // Pass 0 paints the dark drop one pixel lower, and pass 1 paints the glyph colour over it. An
    // empty path in either argument simply draws nothing.
    for (int pass = 0; pass < 2; ++pass) {
        const QPointF offset = pass == 0 ? QPointF(0, 1) : QPointF(0, 0);
        const QColor c = pass == 0 ? hex(0x07050b, 200) : colour;
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(filled.translated(offset));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPath(stroked.translated(offset));
    }
}

// Each of the eight teeth has two points on the inner radius at ±17° and two on the outer radius
// at ±9°, with angles in radians via deg. Straight lines from one tooth to the next form the
// roots, and closeSubpath joins the last tooth back to the first. Subtracting the bore leaves the
// hole.
QPainterPath gear(QPointF c, double outer, double inner, double hole) {
    QPainterPath teeth;
    const int count = 8;
    const double deg = std::numbers::pi / 180.0;
    for (int k = 0; k < count; ++k) {
        const double a = k * 2 * std::numbers::pi / count;
        const QPointF pts[] = {
            {c.x() + inner * std::cos(a - 17 * deg), c.y() + inner * std::sin(a - 17 * deg)},
            {c.x() + outer * std::cos(a - 9 * deg), c.y() + outer * std::sin(a - 9 * deg)},
            {c.x() + outer * std::cos(a + 9 * deg), c.y() + outer * std::sin(a + 9 * deg)},
            {c.x() + inner * std::cos(a + 17 * deg), c.y() + inner * std::sin(a + 17 * deg)},
        };
        for (int i = 0; i < 4; ++i) {
            if (k == 0 && i == 0)
                teeth.moveTo(pts[i]);
            else
                teeth.lineTo(pts[i]);
        }
    }
    teeth.closeSubpath();
    QPainterPath bore;
    bore.addEllipse(c, hole, hole);
    return teeth.subtracted(bore);
}

// The y values are fixed caption coordinates: a 3-wide box from 12.5 to 17.5, then a cone flaring
// to 8.5..21.5 at x+7.
QPainterPath speaker(double x) {
    QPainterPath s;
    s.moveTo(x, 12.5);
    s.lineTo(x + 3, 12.5);
    s.lineTo(x + 7, 8.5);
    s.lineTo(x + 7, 21.5);
    s.lineTo(x + 3, 17.5);
    s.lineTo(x, 17.5);
    s.closeSubpath();
    return s;
}

} // namespace

void paintCaptionBand(QImage& img) {
    QPainter p(&img);
    fillCaptionRows(p, logicalSize(img).width());
}

void paintCaptionEnd(QImage& img, bool rightEnd) {
    // The corner is rounded at the top, on the left for the left end. The two outermost distances
    // take the border's dark and gold lines, so the rim follows the curve. Everything further in
    // takes the band row, which matches the band because captionRow rows 0 and 1 equal those
    // border entries.
    const auto& edge = borderProfile();
    paintCornerPiece(img, !rightEnd, true, 4.0,
                     [&](int d, int row) { return d < 2 ? edge[d] : captionRow(row); });
}

// Glyph coordinates are fixed logical positions inside the 30-row band and do not scale with the
// image width.
void paintCaptionButton(QImage& img, CaptionGlyph glyph) {
    QPainter p(&img);
    fillCaptionRows(p, logicalSize(img).width());
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath filled, stroked;
    double width = 1.5;
    switch (glyph) {
    case CaptionGlyph::Settings: {
        filled = gear(QPointF(17, 15), 7.2, 5.0, 2.3);
        QPainterPath arrow;
        arrow.moveTo(31, 13.5);
        arrow.lineTo(38, 13.5);
        arrow.lineTo(34.5, 17.5);
        arrow.closeSubpath();
        filled.addPath(arrow);
        break;
    }
    case CaptionGlyph::Speaker:
        filled = speaker(7.5);
        // Angles are in degrees from three o'clock, counter-clockwise. A negative sweep runs
        // clockwise from +45° to -45°, giving two nested right-facing arcs.
        stroked.arcMoveTo(QRectF(11.5, 11, 8, 8), 45);
        stroked.arcTo(QRectF(11.5, 11, 8, 8), 45, -90);
        stroked.arcMoveTo(QRectF(8.5, 8, 14, 14), 50);
        stroked.arcTo(QRectF(8.5, 8, 14, 14), 50, -100);
        width = 1.4;
        break;
    // Two separate drawGlyph calls let the cross take its own colour. Returning early skips the
    // shared call at the end.
    case CaptionGlyph::SpeakerMuted: {
        filled = speaker(6.5);
        QPainterPath cross;
        cross.moveTo(16.5, 12);
        cross.lineTo(22.5, 18);
        cross.moveTo(22.5, 12);
        cross.lineTo(16.5, 18);
        drawGlyph(p, filled, QPainterPath(), width);
        drawGlyph(p, QPainterPath(), cross, 1.6, hex(0xff8a6a));
        return;
    }
    case CaptionGlyph::ToTray:
        stroked.moveTo(8.5, 16);
        stroked.lineTo(8.5, 21.5);
        stroked.lineTo(20.5, 21.5);
        stroked.lineTo(20.5, 16);
        stroked.moveTo(14.5, 7.5);
        stroked.lineTo(14.5, 17);
        filled.moveTo(10.5, 13);
        filled.lineTo(18.5, 13);
        filled.lineTo(14.5, 18);
        filled.closeSubpath();
        break;
    case CaptionGlyph::Minimise:
        filled.addRect(QRectF(9, 19, 11, 2));
        break;
    case CaptionGlyph::Maximise:
        stroked.addRect(QRectF(9.5, 9.5, 10, 10));
        filled.addRect(QRectF(9, 9, 11, 2.5));
        width = 1.2;
        break;
    case CaptionGlyph::Restore: {
        // Back window: only the parts not hidden by the front one.
        stroked.moveTo(11.5, 10.5);
        stroked.lineTo(11.5, 7.5);
        stroked.lineTo(20.5, 7.5);
        stroked.lineTo(20.5, 16.5);
        stroked.lineTo(17.5, 16.5);
        stroked.addRect(QRectF(8.5, 11.5, 9, 9));
        filled.addRect(QRectF(8, 11, 10, 2.2));
        width = 1.2;
        break;
    }
    }
    drawGlyph(p, filled, stroked, width);
}

void paintCaptionClose(QImage& img) {
    const int width = logicalSize(img).width();
    const double w = width;
    QPainter p(&img);
    fillCaptionRows(p, width);
    p.setRenderHint(QPainter::Antialiasing);

    // The face is 24 tall starting at y=3, centred in the 30 rows. It is built as a dark outline
    // grown by 1, a gold rim, a red face inset by 1, and a gloss band over the top half.
    const QRectF face(2, 3, w - 4, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(hex(0x12060a));
    p.drawRoundedRect(face.adjusted(-1, -1, 1, 1), 4, 4);
    QLinearGradient rim(0, face.top(), 0, face.bottom());
    rim.setColorAt(0.0, hex(0xe8b868));
    rim.setColorAt(1.0, hex(0x6a3a14));
    p.setBrush(rim);
    p.drawRoundedRect(face, 3.5, 3.5);
    QLinearGradient red(0, face.top() + 1, 0, face.bottom() - 1);
    red.setColorAt(0.0, hex(0xd04430));
    red.setColorAt(0.5, hex(0x9a2016));
    // The adjacent 0.5 and 0.52 stops make a hard step across the red, like the page buttons'
    // lacquer.
    red.setColorAt(0.52, hex(0x80180f));
    red.setColorAt(1.0, hex(0x5a0e0a));
    p.setBrush(red);
    p.drawRoundedRect(face.adjusted(1, 1, -1, -1), 2.8, 2.8);
    QLinearGradient gloss(0, face.top() + 1, 0, face.center().y());
    gloss.setColorAt(0.0, QColor(255, 230, 210, 110));
    gloss.setColorAt(1.0, QColor(255, 230, 210, 10));
    p.setBrush(gloss);
    p.drawRoundedRect(
        QRectF(face.left() + 2, face.top() + 1.5, face.width() - 4, face.height() / 2 - 1.5), 2, 2);

    QPainterPath x;
    // y=15 is the middle of the 30-row caption.
    const QPointF c(w / 2, 15);
    x.moveTo(c.x() - 4.5, c.y() - 4.5);
    x.lineTo(c.x() + 4.5, c.y() + 4.5);
    x.moveTo(c.x() + 4.5, c.y() - 4.5);
    x.lineTo(c.x() - 4.5, c.y() + 4.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hex(0x2a0604, 200), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(x.translated(0, 1));
    p.setPen(QPen(hex(0xfff4ea), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(x);
}

void paintBorder(QImage& img, BorderPiece piece) {
    const auto& edge = borderProfile();
    const int w = img.width(), h = img.height();
    // The profile counts 1x pixels from the outer edge; a device pixel takes the entry of the
    // 1x pixel it lies in.
    const double scale = img.devicePixelRatio();
    // Truncating device distance over scale picks the profile entry, so at 2x device distances 14
    // and 15 both map to entry 7. The strip must therefore be no thicker than eight 1x pixels.
    auto inward = [&](int devicePixels) { return edge[std::size_t(devicePixels / scale)]; };
    switch (piece) {
    case BorderPiece::Bottom:
        // Colour depends only on distance from the outer edge, so every row (or column) is uniform
        // along the edge and the tile repeats seamlessly.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixelColor(x, y, inward(h - 1 - y));
        break;
    case BorderPiece::Left:
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixelColor(x, y, inward(x));
        break;
    case BorderPiece::Right:
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixelColor(x, y, inward(w - 1 - x));
        break;
    case BorderPiece::BottomLeft:
    case BorderPiece::BottomRight:
        // The inner edge meets in a mitre so the corner joins both tiled edges.
        paintCornerPiece(img, piece == BorderPiece::BottomLeft, false, 6.0,
                         [&](int d, int) { return edge[std::min(d, 7)]; });
        break;
    }
}

} // namespace artwork
