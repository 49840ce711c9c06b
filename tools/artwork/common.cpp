/*
 * Shared helpers for the painters: font construction plus a check that the expected face really
 * resolves, and text turned into outline paths centred on their ink. They also build transparent
 * canvases that carry a device pixel ratio, a three-pass box blur with a drop-shadow helper built
 * on it, and two ornaments, gold lettering and diamond studs. Canvases are sized in logical pixels
 * and painters draw on them in logical coordinates, and logicalSize converts an image back to
 * those units. The ornaments save and restore painter state, so callers keep their pen, brush and
 * clip.
 */
#include "artwork.h"

#include <algorithm>
#include <QFontInfo>
#include <QLinearGradient>
#include <QPainter>
#include <vector>

namespace artwork {

namespace {

const char* const kSansFamily = "Noto Sans CJK SC";
const char* const kSerifFamily = "Noto Serif CJK SC";

// The requested family comes first with the sans family as fallback. Pixel size keeps glyph size
// independent of screen DPI, and no hinting keeps the outlines identical at every scale.
QFont makeFont(const char* family, int pixelSize, bool bold) {
    QFont f;
    f.setFamilies({QString::fromLatin1(family), QString::fromLatin1(kSansFamily)});
    f.setPixelSize(pixelSize);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setKerning(true);
    return f;
}

} // namespace

QFont uiFont(int pixelSize, bool bold) {
    return makeFont(kSansFamily, pixelSize, bold);
}

QFont logoFont(int pixelSize) {
    return makeFont(kSerifFamily, pixelSize, true);
}

// Only the bold 14-px UI face is checked. On a mismatch the message names the requested and the
// resolved family, and it is written only when missing is non-null.
bool fontsAvailable(QString* missing) {
    // Another face would change every label, so refuse to paint without the real one.
    const QFontInfo info(uiFont(14, true));
    if (info.family() != QLatin1String(kSansFamily)) {
        if (missing)
            *missing = QString::fromLatin1(kSansFamily) + QLatin1String(" (resolved to ") +
                       info.family() + QLatin1Char(')');
        return false;
    }
    return true;
}

QPainterPath centredText(const QString& text, const QFont& font, QPointF centre) {
    QPainterPath path;
    // The text sits on baseline 0, and the path's bounding rect is the visible ink rather than
    // font metrics. An ink box from y -10 to 0 centred at y 15 is therefore moved down by 20.
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    path.translate(centre - ink.center());
    return path;
}

QImage canvas(QSize size, qreal scale) {
    // The device size is the logical size times scale, so 100×30 at 2 gives 200×60. The fill is
    // needed because a new QImage's pixels are uninitialised.
    QImage img(size * scale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::transparent);
    return img;
}

QSize logicalSize(const QImage& img) {
    return img.deviceIndependentSize().toSize();
}

QImage blur(const QImage& src, int logicalRadius) {
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The radius is converted to device pixels, so a blur looks the same at every scale. A radius
    // under one device pixel returns the converted copy unblurred.
    const int radius = qRound(logicalRadius * img.devicePixelRatio());
    if (radius < 1)
        return img;

    const int w = img.width();
    const int h = img.height();
    const int window = 2 * radius + 1;
    // Both buffers are sized to the longer side so the same vectors serve rows and columns.
    std::vector<quint32> in(std::max(w, h));
    std::vector<quint32> out(std::max(w, h));

    // One running-sum box pass over n pixels; pixels beyond the ends count as transparent.
    auto boxPass = [&](int n) {
        // The sum is pre-loaded with in[0..radius-1], and each step adds in[i+radius] and drops
        // in[i-radius-1]. The divisor is always the full window, so ends fade toward transparent.
        // With radius 2 (window 5), i=0 averages in[0..2] over 5.
        int sum[4] = {0, 0, 0, 0};
        auto channel = [](quint32 px, int c) { return int((px >> (8 * c)) & 0xff); };
        for (int i = 0; i < std::min(radius, n); ++i)
            for (int c = 0; c < 4; ++c)
                sum[c] += channel(in[i], c);
        for (int i = 0; i < n; ++i) {
            const int add = i + radius;
            const int drop = i - radius - 1;
            for (int c = 0; c < 4; ++c) {
                if (add < n)
                    sum[c] += channel(in[add], c);
                if (drop >= 0)
                    sum[c] -= channel(in[drop], c);
            }
            quint32 px = 0;
            for (int c = 0; c < 4; ++c)
                px |= quint32((sum[c] + window / 2) / window) << (8 * c);
            out[i] = px;
        }
    };

    // Three horizontal-then-vertical box passes approximate a Gaussian blur.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
            std::copy(row, row + w, in.begin());
            boxPass(w);
            std::copy(out.begin(), out.begin() + w, row);
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                in[y] = reinterpret_cast<const quint32*>(img.constScanLine(y))[x];
            boxPass(h);
            for (int y = 0; y < h; ++y)
                reinterpret_cast<quint32*>(img.scanLine(y))[x] = out[y];
        }
    }
    return img;
}

void paintSoftShape(QPainter& p, const QPainterPath& shape, const QColor& colour, int radius) {
    const QPaintDevice& target = *p.device();
    const qreal scale = target.devicePixelRatio();
    // The layer matches the target's logical size and ratio, so the shape's coordinates and the
    // blurred result line up when drawn back at the origin.
    QImage layer =
        canvas(QSize(qRound(target.width() / scale), qRound(target.height() / scale)), scale);
    {
        QPainter l(&layer);
        l.setRenderHint(QPainter::Antialiasing);
        l.setPen(Qt::NoPen);
        l.setBrush(colour);
        l.drawPath(shape);
    }
    p.drawImage(0, 0, blur(layer, radius));
}

void goldLettering(QPainter& p, const QPainterPath& glyphs, double rim) {
    const QRectF b = glyphs.boundingRect();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // Dark rim and a one-pixel drop below it.
    p.setBrush(Qt::NoBrush);
    // A pen of width 2·rim extends rim beyond the outline on each side. The translucent copy one
    // pixel lower is drawn first so the solid rim covers all but its lower edge.
    p.setPen(QPen(hex(0x1c0b05, 150), rim * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(glyphs.translated(0, 1.0));
    p.setPen(QPen(hex(0x22100a), rim * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(glyphs);

    QLinearGradient fill(b.topLeft(), b.bottomLeft());
    fill.setColorAt(0.0, hex(0xfffbe6));
    fill.setColorAt(0.38, hex(0xfbe09a));
    fill.setColorAt(0.55, hex(0xe0a848));
    fill.setColorAt(0.80, hex(0xc98a33));
    fill.setColorAt(1.0, hex(0xf6d48a));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(glyphs);

    // Sheen over the upper part of the letters.
    p.setClipPath(glyphs);
    QLinearGradient sheen(b.topLeft(), QPointF(b.left(), b.top() + b.height() * 0.5));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 110));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(b, sheen);
    p.restore();
}

void diamondStud(QPainter& p, QPointF c, double r, const QColor& light, const QColor& dark) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath d;
    d.moveTo(c.x(), c.y() - r);
    d.lineTo(c.x() + r, c.y());
    d.lineTo(c.x(), c.y() + r);
    d.lineTo(c.x() - r, c.y());
    d.closeSubpath();
    // The outline is a quarter of r but never thinner than 0.8 px, so small studs still get an
    // edge.
    p.setPen(QPen(hex(0x1a0d06, 200), std::max(0.8, r * 0.25)));
    QLinearGradient g(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
    g.setColorAt(0.0, light);
    g.setColorAt(1.0, dark);
    p.setBrush(g);
    p.drawPath(d);
    // Facet highlight on the upper-left face.
    QPainterPath facet;
    facet.moveTo(c.x(), c.y() - r * 0.7);
    facet.lineTo(c.x() - r * 0.7, c.y());
    facet.lineTo(c.x(), c.y());
    facet.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawPath(facet);
    p.restore();
}

} // namespace artwork
