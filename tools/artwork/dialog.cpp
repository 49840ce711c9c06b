// Update dialog background (180) and its progress bar fill (182).
#include "artwork.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace artwork {

namespace {

// Where the application draws the status line and the progress bar.
const QRectF kTrough(38, 64, 345, 10);

} // namespace

void paintUpdateDialog(QImage& img) {
    const QSize size = logicalSize(img);
    // The panel is inset 6 at the sides, 4 at the top and 7 at the bottom, which leaves room for
    // the shadow drawn 2.5 lower and blurred by 3.
    const QRectF panel(6, 4, size.width() - 12, size.height() - 11);
    QPainterPath shape;
    shape.addRoundedRect(panel, 12, 12);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintSoftShape(p, shape.translated(0, 2.5), hex(0x07040c, 230), 3);

    QLinearGradient body(0, panel.top(), 0, panel.bottom());
    body.setColorAt(0.0, hex(0x261d38));
    body.setColorAt(0.4, hex(0x1c1529));
    body.setColorAt(1.0, hex(0x130e1c));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(shape);

    // Faint violet glow behind the emblem, and an engraved grid of arcs on the right.
    p.save();
    // Clipping keeps the glow and the arcs inside the rounded panel. The loop draws 15 faint
    // circles about (430, 140), with radii 30, 42 and so on up to 198.
    p.setClipPath(shape);
    QRadialGradient glow(QPointF(60, 34), 70);
    glow.setColorAt(0.0, hex(0x6a58c8, 70));
    glow.setColorAt(1.0, hex(0x6a58c8, 0));
    p.fillRect(panel, glow);
    p.setBrush(Qt::NoBrush);
    for (int r = 30; r < 200; r += 12) {
        p.setPen(QPen(hex(0xd8a850, 12), 1.0));
        p.drawEllipse(QPointF(430, 140), r, r);
    }
    p.restore();

    // Gold moulding.
    p.setBrush(Qt::NoBrush);
    // The 3.2 dark pen under the 1.8 gold pen on the same path leaves 0.7 px of dark on each side
    // of the gold.
    p.setPen(QPen(hex(0x140a06), 3.2));
    p.drawPath(shape);
    QConicalGradient gold(panel.center(), 90);
    const QColor light = hex(0xf8dc98), mid = hex(0xc99644), dark = hex(0x7a4e1c);
    // Nine stops repeat light, mid, dark, mid twice around the circle, so light falls on two
    // opposite sides of the moulding.
    const QColor stops[] = {light, mid, dark, mid, light, mid, dark, mid, light};
    for (int i = 0; i < 9; ++i)
        gold.setColorAt(i / 8.0, stops[i]);
    p.setPen(QPen(gold, 1.8));
    p.drawPath(shape);
    p.setPen(QPen(hex(0xfff0c0, 60), 1.0));
    p.drawRoundedRect(panel.adjusted(3, 3, -3, -3), 9, 9);

    // Emblem left of the status line.
    paintEmblem(p, QRectF(46, 12, 40, 40));

    // Empty trough: recessed channel with a dim gold lip.
    QPainterPath trough;
    trough.addRoundedRect(kTrough, 5, 5);
    // The trough is three layers: a gold lip grown by 1.5, a dark ring grown by 0.5, and the
    // gradient well, which is darker at the top so it reads as recessed.
    p.setPen(Qt::NoPen);
    p.setBrush(hex(0x6a5030));
    p.drawRoundedRect(kTrough.adjusted(-1.5, -1.5, 1.5, 1.5), 6.5, 6.5);
    p.setBrush(hex(0x0a0710));
    p.drawRoundedRect(kTrough.adjusted(-0.5, -0.5, 0.5, 0.5), 5.5, 5.5);
    QLinearGradient well(0, kTrough.top(), 0, kTrough.bottom());
    well.setColorAt(0.0, hex(0x08060c));
    well.setColorAt(1.0, hex(0x1c1628));
    p.setBrush(well);
    p.drawPath(trough);

    // Ornament rule along the bottom.
    const double y = 100.5, cx = size.width() / 2.0;
    QLinearGradient rule(60, 0, size.width() - 60, 0);
    rule.setColorAt(0.0, hex(0xd8a850, 0));
    rule.setColorAt(0.5, hex(0xf0cc80, 200));
    rule.setColorAt(1.0, hex(0xd8a850, 0));
    p.fillRect(QRectF(60, y - 0.5, size.width() - 120, 1.0), rule);
    diamondStud(p, QPointF(cx, y), 4.0, hex(0xfff0c0), hex(0xa06a20));
    diamondStud(p, QPointF(cx - 40, y), 2.4, hex(0xfff0c0), hex(0xa06a20));
    diamondStud(p, QPointF(cx + 40, y), 2.4, hex(0xfff0c0), hex(0xa06a20));
}

void paintProgressFill(QImage& img) {
    const QRectF r(QPointF(0, 0), logicalSize(img));
    // Half the height as corner radius gives fully rounded pill ends.
    const double radius = r.height() / 2;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    QLinearGradient flow(0, 0, r.width(), 0);
    flow.setColorAt(0.0, hex(0xa8500e));
    flow.setColorAt(0.55, hex(0xf09a28));
    flow.setColorAt(0.9, hex(0xffd060));
    flow.setColorAt(1.0, hex(0xfff0b0));
    p.setBrush(flow);
    p.drawRoundedRect(r, radius, radius);

    // Hot core along the middle and a glassy highlight on top.
    QLinearGradient core(0, 0, 0, r.height());
    core.setColorAt(0.0, QColor(255, 250, 220, 150));
    core.setColorAt(0.35, QColor(255, 240, 200, 40));
    core.setColorAt(0.6, QColor(255, 200, 120, 0));
    core.setColorAt(1.0, QColor(90, 30, 0, 90));
    p.setBrush(core);
    p.drawRoundedRect(r, radius, radius);
    p.setBrush(QColor(255, 255, 255, 110));
    // The highlight strip is inset 0.8·radius from each end so it stays clear of the rounded caps,
    // and it sits 2 px tall just below the top edge.
    p.drawRoundedRect(QRectF(radius * 0.8, 1.2, r.width() - radius * 1.6, 2.0), 1.0, 1.0);
}

} // namespace artwork
