// Page buttons (bevelled plaques with a gold label) and the two round
// buttons that sit in the panel's sockets.
#include "artwork.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace artwork {

// Layers are painted back to front, each inset from the last: the dark rim fills the whole rect
// with radius 5, the bevel is inset 1 with radius 4, and the face is inset 2.5 with radius 3. This
// leaves one pixel of rim and 1.5 pixels of bevel showing around the lacquer.
void paintPageButton(QImage& img, const QString& label) {
    const QRectF r(QPointF(0, 0), logicalSize(img));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Dark rim, gold bevel, then the lacquered face; only the corners are rounded.
    p.setBrush(hex(0x1e0c06));
    p.drawRoundedRect(r, 5, 5);

    QLinearGradient bevel(0, 1, 0, r.height() - 1);
    bevel.setColorAt(0.0, hex(0xfbe4a6));
    bevel.setColorAt(0.45, hex(0xc8903e));
    bevel.setColorAt(1.0, hex(0x6e4516));
    p.setBrush(bevel);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);

    const QRectF face = r.adjusted(2.5, 2.5, -2.5, -2.5);
    QLinearGradient lacquer(0, face.top(), 0, face.bottom());
    lacquer.setColorAt(0.0, hex(0x8c2a22));
    // The stops at 0.48 and 0.52 sit close together, so the lacquer steps sharply at mid-height
    // instead of shading smoothly.
    lacquer.setColorAt(0.48, hex(0x641a16));
    lacquer.setColorAt(0.52, hex(0x4e120e));
    lacquer.setColorAt(1.0, hex(0x36100c));
    p.setBrush(lacquer);
    p.drawRoundedRect(face, 3, 3);

    // Inner glow along the bottom and a gloss band over the top half.
    QRadialGradient glow(QPointF(r.center().x(), face.bottom() + 4), r.width() * 0.55);
    glow.setColorAt(0.0, hex(0xff9a50, 110));
    glow.setColorAt(1.0, hex(0xff9a50, 0));
    // The scale squashes everything drawn after it to 0.35 of its height, so the centre y is
    // divided by 0.35 to land at face.bottom()+4 once scaled. For a 100-wide button the circle of
    // radius 55 becomes an ellipse 55 wide and 19.25 tall at the bottom edge. save/restore keeps
    // the scale away from the later layers.
    p.save();
    p.scale(1.0, 0.35);
    p.setBrush(glow);
    p.drawEllipse(QPointF(r.center().x(), (face.bottom() + 4) / 0.35), r.width() * 0.55,
                  r.width() * 0.55);
    p.restore();

    QLinearGradient gloss(0, face.top(), 0, face.center().y());
    gloss.setColorAt(0.0, QColor(255, 236, 210, 90));
    gloss.setColorAt(1.0, QColor(255, 236, 210, 12));
    p.setBrush(gloss);
    p.drawRoundedRect(
        QRectF(face.left() + 1, face.top() + 0.5, face.width() - 2, face.height() / 2 - 0.5), 2.5,
        2.5);

    p.setBrush(Qt::NoBrush);
    // The 0.5 offset centres the one-pixel pen on a single pixel row at the top of the face.
    p.setPen(QPen(hex(0xffd8a0, 70), 1.0));
    p.drawLine(QPointF(face.left() + 3, face.top() + 0.5),
               QPointF(face.right() - 3, face.top() + 0.5));

    // Studs at either end.
    diamondStud(p, QPointF(8.5, r.center().y()), 2.8, hex(0xfff0c0), hex(0xa06a20));
    diamondStud(p, QPointF(r.width() - 8.5, r.center().y()), 2.8, hex(0xfff0c0), hex(0xa06a20));

    // centredText centres on the ink bounds of the glyphs, and the 0.2 nudge moves the label
    // slightly down.
    const QPainterPath glyphs = centredText(label, uiFont(14, true), r.center() + QPointF(0, 0.2));
    goldLettering(p, glyphs, 1.3);
}

// Only the width is read, so the button is laid out as an s×s circle centred at (s/2, s/2).
// Concentric discs shrink inward: dark edge s/2, gold ring s/2-1, dark gap s/2-3.6, jewel s/2-4.4.
void paintRoundButton(QImage& img, bool exitGlyph) {
    const double s = logicalSize(img).width();
    const QPointF c(s / 2, s / 2);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    p.setBrush(hex(0x1a0c06));
    p.drawEllipse(c, s / 2, s / 2);

    QConicalGradient ring(c, 120);
    ring.setColorAt(0.0, hex(0xfff4cc));
    ring.setColorAt(0.25, hex(0xd09a44));
    ring.setColorAt(0.5, hex(0x6e4516));
    ring.setColorAt(0.75, hex(0xd8a850));
    ring.setColorAt(1.0, hex(0xfff4cc));
    p.setBrush(ring);
    p.drawEllipse(c, s / 2 - 1, s / 2 - 1);

    p.setBrush(hex(0x22100a));
    p.drawEllipse(c, s / 2 - 3.6, s / 2 - 3.6);

    // Jewel face: sapphire for minimise, ruby for exit.
    const QColor light = exitGlyph ? hex(0xff7a5a) : hex(0x6ab8ff);
    const QColor mid = exitGlyph ? hex(0xa82418) : hex(0x2250b0);
    const QColor deep = exitGlyph ? hex(0x420a08) : hex(0x0c1a4a);
    // The gradient centre is 0.18·s below the middle, so the lightest part of the jewel glows from
    // the lower half.
    QRadialGradient jewel(c + QPointF(0, s * 0.18), s * 0.45);
    jewel.setColorAt(0.0, light);
    jewel.setColorAt(0.5, mid);
    jewel.setColorAt(1.0, deep);
    p.setBrush(jewel);
    p.drawEllipse(c, s / 2 - 4.4, s / 2 - 4.4);

    // Glass highlight on the upper half.
    QLinearGradient gloss(0, 5, 0, c.y());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 10));
    p.setBrush(gloss);
    p.drawEllipse(QRectF(c.x() - s * 0.28, 5.2, s * 0.56, s * 0.34));

    // Glyph with a dark drop.
    QPainterPath glyph;
    if (exitGlyph) {
        const double d = s * 0.15;
        glyph.moveTo(c.x() - d, c.y() - d);
        glyph.lineTo(c.x() + d, c.y() + d);
        glyph.moveTo(c.x() + d, c.y() - d);
        glyph.lineTo(c.x() - d, c.y() + d);
    } else {
        glyph.moveTo(c.x() - s * 0.17, c.y() + 1);
        glyph.lineTo(c.x() + s * 0.17, c.y() + 1);
    }
    p.setBrush(Qt::NoBrush);
    // The glyph is drawn twice: a wider, translucent dark pen one pixel lower, then the thinner
    // light pen on top.
    p.setPen(QPen(hex(0x12060a, 170), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(glyph.translated(0, 1));
    p.setPen(QPen(hex(0xfff6e0), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(glyph);
}

} // namespace artwork
