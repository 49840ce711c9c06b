// The game emblem: a gold ring around a night-blue disc holding a crescent
// moon and a four-pointed star. Small renditions drop the finer details so
// the shape stays readable at 16 and 24 pixels.
#include "artwork.h"

#include <cmath>
#include <numbers>
#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace artwork {

namespace {

QPainterPath fourPointStar(QPointF c, double rx, double ry, double waist) {
    // Concave sides: each edge bends in toward a point close to the centre.
    QPainterPath s;
    s.moveTo(c.x(), c.y() - ry);
    s.quadTo(c.x() + waist, c.y() - waist, c.x() + rx, c.y());
    s.quadTo(c.x() + waist, c.y() + waist, c.x(), c.y() + ry);
    s.quadTo(c.x() - waist, c.y() + waist, c.x() - rx, c.y());
    s.quadTo(c.x() - waist, c.y() - waist, c.x(), c.y() - ry);
    s.closeSubpath();
    return s;
}

QPainterPath circle(QPointF c, double r) {
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

// Eight gold points behind the medallion: long on the axes, short on the diagonals.
void paintCompass(QPainter& p, QPointF c, double size) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 8; ++i) {
            const bool axis = i % 2 == 0;
            if (axis != (pass == 1))
                continue;
            const double a = i * std::numbers::pi / 4 - std::numbers::pi / 2;
            const double reach = size * (axis ? 0.495 : 0.44);
            const double half = size * (axis ? 0.085 : 0.06);
            const QPointF dir(std::cos(a), std::sin(a));
            const QPointF side(-dir.y(), dir.x());
            const QPointF tip = c + dir * reach;
            const QPointF base = c + dir * (size * 0.30);
            QPainterPath point;
            point.moveTo(tip);
            point.lineTo(base + side * half);
            point.lineTo(base - side * half);
            point.closeSubpath();
            p.setPen(QPen(hex(0x1e1108), size * 0.012, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
            QLinearGradient g(base + side * half, base - side * half);
            g.setColorAt(0.0, hex(0xfff0c0));
            g.setColorAt(0.5, hex(0xd9a54a));
            g.setColorAt(0.51, hex(0x9a6424));
            g.setColorAt(1.0, hex(0x6a4014));
            p.setBrush(g);
            p.drawPath(point);
        }
    }
    p.setPen(Qt::NoPen);
}

} // namespace

void paintEmblem(QPainter& p, const QRectF& box) {
    const double size = box.width();
    const QPointF c = box.center();
    const bool small = size < 24.0;
    const bool detailed = size >= 48.0;
    const bool rich = size >= 80.0;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Large renditions set the medallion on an eight-pointed gold compass
    // star; `s` is the medallion's own scale.
    const double s = rich ? size * 0.80 : size;
    if (rich)
        paintCompass(p, c, size);

    // Outer dark edge and the gold ring with a metallic sweep of light and shade.
    p.setBrush(hex(0x1e1108));
    p.drawPath(circle(c, s * 0.49));
    QConicalGradient ring(c, 135);
    ring.setColorAt(0.00, hex(0xfff3c4));
    ring.setColorAt(0.18, hex(0xd9a54a));
    ring.setColorAt(0.40, hex(0x8c5a1e));
    ring.setColorAt(0.55, hex(0xe8c06a));
    ring.setColorAt(0.75, hex(0x9a6624));
    ring.setColorAt(0.90, hex(0xe2b45e));
    ring.setColorAt(1.00, hex(0xfff3c4));
    p.setBrush(ring);
    p.drawPath(circle(c, s * 0.465));

    if (detailed) {
        // Rivets around the ring.
        for (int i = 0; i < 16; ++i) {
            const double a = i * std::numbers::pi / 8.0;
            const QPointF at(c.x() + std::cos(a) * s * 0.425, c.y() + std::sin(a) * s * 0.425);
            p.setBrush(hex(0x4a2a0c, 200));
            p.drawPath(circle(at + QPointF(0, s * 0.004), s * 0.016));
            p.setBrush(hex(0xfff0c0, 220));
            p.drawPath(circle(at, s * 0.011));
        }
    }

    // Inner bevel and the night disc.
    p.setBrush(hex(0x2a1708));
    p.drawPath(circle(c, s * 0.385));
    QRadialGradient disc(c + QPointF(-s * 0.08, -s * 0.12), s * 0.42);
    disc.setColorAt(0.0, hex(0x4a5fd0));
    disc.setColorAt(0.45, hex(0x23236a));
    disc.setColorAt(1.0, hex(0x0d0a26));
    p.setBrush(disc);
    p.drawPath(circle(c, s * 0.36));

    if (rich) {
        // Fine gold circle inside the disc and a few far stars.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(hex(0xd9aa55, 120), s * 0.006));
        p.drawPath(circle(c, s * 0.325));
        p.setPen(Qt::NoPen);
        Rng rng(176);
        for (int i = 0; i < 14; ++i) {
            const double a = rng.range(0, 2 * std::numbers::pi);
            const double r = rng.range(0.12, 0.30) * s;
            p.setBrush(QColor(220, 235, 255, int(rng.range(120, 230))));
            p.drawPath(
                circle(c + QPointF(std::cos(a) * r, std::sin(a) * r), rng.range(0.003, 0.007) * s));
        }
    }

    const QPointF starCentre = small ? c : c + QPointF(s * 0.07, -s * 0.02);

    if (!small) {
        // Crescent opening toward the star.
        const QPainterPath crescent =
            circle(c + QPointF(-s * 0.03, s * 0.01), s * 0.27)
                .subtracted(circle(c + QPointF(s * 0.05, -s * 0.04), s * 0.235));
        QLinearGradient gold(c.x() - s * 0.3, c.y() - s * 0.3, c.x() + s * 0.1, c.y() + s * 0.3);
        gold.setColorAt(0.0, hex(0xfff4cc));
        gold.setColorAt(0.5, hex(0xf0c262));
        gold.setColorAt(1.0, hex(0xa8701e));
        p.setBrush(gold);
        p.drawPath(crescent);
    }

    // Halo, then the star itself.
    QRadialGradient halo(starCentre, s * (small ? 0.34 : 0.24));
    halo.setColorAt(0.0, QColor(170, 240, 255, 200));
    halo.setColorAt(0.5, QColor(90, 170, 255, 70));
    halo.setColorAt(1.0, QColor(60, 120, 255, 0));
    p.setBrush(halo);
    p.drawPath(circle(starCentre, s * (small ? 0.34 : 0.24)));

    const double ry = s * (small ? 0.30 : 0.21);
    const double rx = s * (small ? 0.19 : 0.125);
    const QPainterPath star = fourPointStar(starCentre, rx, ry, s * (small ? 0.05 : 0.03));
    QRadialGradient starFill(starCentre, ry);
    starFill.setColorAt(0.0, hex(0xffffff));
    starFill.setColorAt(0.35, hex(0xe6fbff));
    starFill.setColorAt(1.0, hex(0x7fd6ff));
    p.setBrush(starFill);
    p.drawPath(star);

    if (detailed) {
        // Thin sparkle cross through the star's core.
        const QPainterPath cross = fourPointStar(starCentre, s * 0.06, s * 0.06, s * 0.008);
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawPath(cross);
    }

    // Glassy highlight over the top of the ring.
    QPainterPath shine =
        circle(c, s * 0.465).subtracted(circle(c + QPointF(0, s * 0.06), s * 0.47));
    QLinearGradient shineFill(c.x(), c.y() - s * 0.47, c.x(), c.y() - s * 0.2);
    shineFill.setColorAt(0.0, QColor(255, 255, 255, detailed ? 150 : 100));
    shineFill.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(shineFill);
    p.drawPath(shine);

    p.restore();
}

void paintWindowIcon(QImage& img) {
    QPainter p(&img);
    paintEmblem(p, QRectF(QPointF(0, 0), logicalSize(img)));
}

void paintAppIcon(QImage& img) {
    const double s = img.width();
    QPainter p(&img);
    if (s < 32) {
        paintEmblem(p, QRectF(0, 0, s, s));
        return;
    }
    // Emblem slightly inset, over a soft shadow cast from its own outline.
    const double inset = s * 0.035;
    QImage layer = canvas(img.size());
    {
        QPainter l(&layer);
        paintEmblem(l, QRectF(inset, inset * 0.6, s - 2 * inset, s - 2 * inset));
    }
    QImage shadow = layer;
    {
        QPainter sp(&shadow);
        sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        sp.fillRect(shadow.rect(), hex(0x0a0612, 150));
    }
    p.drawImage(QPointF(0, s * 0.02), blur(shadow, std::max(1, int(s / 48))));
    p.drawImage(0, 0, layer);
}

} // namespace artwork
