// Launcher panel (133): a moonlit castle landscape inside a gold-framed
// silhouette, with the logo crest on top, the tab rail, the dark login pane,
// the sockets for the two round buttons and a hanging banner on the right.
#include "artwork.h"

#include <cmath>
#include <numbers>
#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <tuple>
#include <vector>

namespace artwork {

namespace {

// The silhouette, crest plate, logo, sapphire and pendant gem are all built symmetric about this
// x. It is not the image centre (467.5), which the footer text is centred on instead.
constexpr double kCentreX = 524.0;      // logo and login pane share this axis
// Must match the rectangle that main's checkPanel tests (280,193, 488x302, scaled by the factor).
// Everything painted after the pane fill must leave it one opaque colour. As a QRect its right
// edge is 767 and its bottom 494, and the border code in paintMat offsets from those pixels.
const QRect kLogin(280, 193, 488, 302); // pane for the embedded login page
const QRectF kMat(262, 156, 524, 347);  // frame holding the tab rail and the pane
// The rail's bottom at y=192 sits directly above the pane's top row 193, so the pane border gets
// no dark band along its top.
const QRectF kRail(303, 158, 477, 34);  // recess behind the five page buttons
const QPointF kSockets[2] = {{748.5, 138.5}, {791.5, 138.5}};
// The pane fill. It must stay opaque and differ from the two values avoidKeyColours rewrites in
// main, or the written pane would no longer be this colour.
const QColor kPaneColour = hex(0x0f0c15);

QPainterPath circle(QPointF c, double r) {
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

// Outline of the whole panel: a body with rounded corners, a raised tower on the
// left (for the moon), a pointed crest in the middle (for the logo) and a small
// pendant under the footer.
QPainterPath silhouette() {
    // Traced clockwise from (22,80). The raised top-left block has its top at y=50 and steps down
    // by an S-curve to the body top at y=76. The crest rises to its point at (cx,12). The right
    // corners are radius-30 quarter arcs centred at (883,106) and (883,504). The bottom runs at
    // y=534, with the pendant dipping to (cx,544). Every point is at least 11 px inside the
    // 935x555 image, which keeps the image corners outside the shape.
    const double cx = kCentreX;
    QPainterPath p;
    p.moveTo(22, 80);
    // Qt measures arc angles counter-clockwise, so a negative sweep turns clockwise on screen:
    // from the circle's left point (22,80) up to its top (52,50).
    p.arcTo(QRectF(22, 50, 60, 60), 180, -90);
    p.lineTo(214, 50);
    p.cubicTo(244, 50, 252, 76, 284, 76);
    p.lineTo(cx - 205, 76);
    p.cubicTo(cx - 185, 60, cx - 170, 46, cx - 130, 42);
    p.cubicTo(cx - 90, 38, cx - 56, 40, cx - 34, 28);
    p.cubicTo(cx - 20, 21, cx - 8, 16, cx, 12);
    // The right half mirrors the left half's control points about cx, so the crest stays symmetric
    // if kCentreX moves.
    p.cubicTo(cx + 8, 16, cx + 20, 21, cx + 34, 28);
    p.cubicTo(cx + 56, 40, cx + 90, 38, cx + 130, 42);
    p.cubicTo(cx + 170, 46, cx + 185, 60, cx + 205, 76);
    p.lineTo(883, 76);
    p.arcTo(QRectF(853, 76, 60, 60), 90, -90);
    p.lineTo(913, 504);
    p.arcTo(QRectF(853, 474, 60, 60), 0, -90);
    p.lineTo(cx + 40, 534);
    p.cubicTo(cx + 20, 534, cx + 10, 543, cx, 544);
    p.cubicTo(cx - 10, 543, cx - 20, 534, cx - 40, 534);
    p.lineTo(52, 534);
    // This arc ends at (22,504); closeSubpath supplies the straight left side back up to (22,80).
    p.arcTo(QRectF(22, 474, 60, 60), 270, -90);
    p.closeSubpath();
    return p;
}

// Lacquered plate inside the crest that carries the logo.
QPainterPath crestPlate() {
    // The plate sits inside the silhouette's crest. Its peak at y=26 is 14 px below the
    // silhouette's point at 12, and its lower curve bottoms out at y=149, above the mat's top edge
    // at 156.
    const double cx = kCentreX;
    QPainterPath p;
    p.moveTo(cx - 200, 114);
    p.cubicTo(cx - 178, 78, cx - 160, 62, cx - 126, 57);
    p.cubicTo(cx - 88, 52, cx - 58, 54, cx - 36, 42);
    p.cubicTo(cx - 22, 35, cx - 10, 30, cx, 26);
    p.cubicTo(cx + 10, 30, cx + 22, 35, cx + 36, 42);
    p.cubicTo(cx + 58, 54, cx + 88, 52, cx + 126, 57);
    p.cubicTo(cx + 160, 62, cx + 178, 78, cx + 200, 114);
    p.cubicTo(cx + 150, 134, cx + 80, 147, cx, 149);
    p.cubicTo(cx - 80, 147, cx - 150, 134, cx - 200, 114);
    p.closeSubpath();
    return p;
}

// Mountain ridge by midpoint displacement, closed down to `bottom`.
QPainterPath ridge(std::uint64_t seed, double baseY, double amplitude, double roughness,
                   double bottom) {
    Rng rng(seed);
    // n must be a power of two so that each halving of step stays even and every midpoint lands on
    // a whole index. 256 gives 257 samples, one about every 3.65 px across the 935-px width.
    const int n = 256;
    std::vector<double> y(n + 1, baseY);
    // Only the two ends get jitter here, half the full amplitude. The inner samples start at baseY
    // and are all overwritten by the passes below.
    y[0] = baseY + rng.range(-amplitude, amplitude) * 0.5;
    y[n] = baseY + rng.range(-amplitude, amplitude) * 0.5;
    double amp = amplitude;
    // Each pass sets the midpoint of every span of length step to the mean of its two ends plus
    // jitter within ±amp, then shrinks amp by roughness. Example: with step 256, y[128] =
    // (y[0]+y[256])/2 + jitter; with step 2 the odd indices are filled. There are eight passes, so
    // with roughness 0.5 the last jitter is amplitude/128.
    for (int step = n; step > 1; step /= 2) {
        for (int i = step / 2; i < n; i += step)
            y[i] = (y[i - step / 2] + y[i + step / 2]) / 2 + rng.range(-amp, amp);
        amp *= roughness;
    }
    QPainterPath p;
    // Callers pass 560 for bottom, below the 555-px image, so the closed fill shows no lower edge.
    // The same seed gives the same ridge only while the number and order of rng calls above stay
    // unchanged.
    p.moveTo(0, bottom);
    for (int i = 0; i <= n; ++i)
        p.lineTo(935.0 * i / n, y[i]);
    p.lineTo(935, bottom);
    p.closeSubpath();
    return p;
}

void softEllipse(QPainter& p, QPointF c, double rx, double ry, const QColor& colour) {
    // A radial gradient squeezed into an ellipse.
    p.save();
    // Scaling y by ry/rx after moving to c turns the circle of radius rx into an ellipse rx wide
    // and ry tall. The outer stop keeps the hue at alpha 0, so the glow fades out with no coloured
    // rim. restore also undoes the NoPen and brush set here, so callers must set their own
    // afterwards.
    p.translate(c);
    p.scale(1.0, ry / rx);
    QRadialGradient g(QPointF(0, 0), rx);
    QColor edge = colour;
    edge.setAlpha(0);
    g.setColorAt(0.0, colour);
    g.setColorAt(1.0, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

// A leaf-like stroke from `from` (full width) to a point at `to`, bowed by `bow` pixels.
QPainterPath taperedStroke(QPointF from, QPointF to, double width, double bow) {
    // The two cubics run out along one side of the centre line and back along the other, meeting
    // in a point at `to`. bow moves both control points along the unit normal, so its sign picks
    // the side the stroke bends toward. from and to must differ, because the normal divides by
    // their distance.
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / len, d.x() / len); // unit normal
    const QPointF c1 = from + d * 0.35 + n * bow;
    const QPointF c2 = from + d * 0.75 + n * (bow * 0.6);
    const double h = width / 2;
    QPainterPath p;
    // The half-width offsets shrink from h at `from` to 0.8h and 0.3h at the control points, and
    // to nothing at `to`, which makes the taper.
    p.moveTo(from + n * h);
    p.cubicTo(c1 + n * (h * 0.8), c2 + n * (h * 0.3), to);
    p.cubicTo(c2 - n * (h * 0.3), c1 - n * (h * 0.8), from - n * h);
    p.closeSubpath();
    return p;
}

void paintSky(QPainter& p) {
    // The sky fills the whole image; anything outside the silhouette is removed later by the mask
    // in paintLauncherPanel.
    QLinearGradient sky(0, 0, 0, 555);
    sky.setColorAt(0.00, hex(0x0c0a24));
    sky.setColorAt(0.25, hex(0x18174c));
    sky.setColorAt(0.48, hex(0x2d2868));
    sky.setColorAt(0.63, hex(0x553d7a));
    sky.setColorAt(0.72, hex(0x9a5f7c));
    sky.setColorAt(0.79, hex(0xdb9270));
    sky.setColorAt(1.00, hex(0xe6a774));
    p.fillRect(QRectF(0, 0, 935, 555), sky);

    // Faint aurora veils.
    softEllipse(p, QPointF(640, 120), 340, 70, hex(0x3fd0c0, 46));
    softEllipse(p, QPointF(260, 250), 300, 60, hex(0xa060e0, 44));
    softEllipse(p, QPointF(860, 290), 200, 50, hex(0x5090ff, 36));

    // Stars, fewer and fainter toward the horizon glow.
    Rng rng(133);
    p.setPen(Qt::NoPen);
    // Each star uses a fixed sequence of rng calls from seed 133, so the field is identical on
    // every run. Adding or reordering a call shifts every later star.
    for (int i = 0; i < 190; ++i) {
        const double x = rng.range(24, 911);
        const double y = rng.range(50, 380);
        // fade runs from 1 at y=50 down to about 0.13 at y=380. Example: a star at y=240 gets fade
        // 0.5, so its alpha falls between 45 and 127.
        const double fade = 1.0 - (y - 50) / 380.0;
        const double r = rng.range(0.45, 1.25);
        const int alpha = int(rng.range(90, 255) * fade);
        p.setBrush(QColor(225, 232, 255, alpha));
        p.drawEllipse(QPointF(x, y), r, r);
        // Indices 0, 23, …, 184 qualify, so 9 of the 190 stars get a glint at half their alpha.
        if (i % 23 == 0) {
            // A few brighter stars with a cross-shaped glint.
            p.setBrush(QColor(235, 245, 255, alpha / 2));
            p.drawRect(QRectF(x - 4, y - 0.35, 8, 0.7));
            p.drawRect(QRectF(x - 0.35, y - 4, 0.7, 8));
        }
    }
}

void paintMoon(QPainter& p) {
    // The moon sits in the raised top-left block of the silhouette. Its 150-px halo reaches past
    // the outline and is trimmed there by the mask.
    const QPointF c(150, 122);
    softEllipse(p, c, 150, 150, hex(0xc8c8ff, 60));
    softEllipse(p, c, 60, 60, hex(0xfff2d8, 90));

    // The gradient centre is offset up and left of the disc centre, so that side of the face is
    // brightest and the lower right darkest.
    QRadialGradient disc(c + QPointF(-8, -9), 36);
    disc.setColorAt(0.0, hex(0xfffcf0));
    disc.setColorAt(0.7, hex(0xf4e6c4));
    disc.setColorAt(1.0, hex(0xd8c6a0));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(c, 28, 28);

    // Soft maria on the face.
    p.setBrush(hex(0xc4b08a, 70));
    p.drawEllipse(c + QPointF(-8, -4), 9, 7);
    p.drawEllipse(c + QPointF(7, 8), 7, 5);
    p.drawEllipse(c + QPointF(10, -10), 4, 4);
    p.setBrush(hex(0xb49e78, 50));
    p.drawEllipse(c + QPointF(-3, 13), 5, 3.5);
}

void paintClouds(QPainter& p) {
    Rng rng(2024);
    // Fourteen thin haze bands with centres between y 250 and 350, above the far ridge's base line
    // at 400.
    for (int i = 0; i < 14; ++i) {
        const QPointF c(rng.range(0, 935), rng.range(250, 350));
        softEllipse(p, c, rng.range(60, 150), rng.range(6, 14),
                    hex(0xc8b0e8, int(rng.range(28, 60))));
    }
}

// x and w give a wall's left edge and width, top is where the wall ends, and roof is the spire
// height above the parapet. Every wall runs down to y=464, the bottom of the castle's base block.
struct Tower {
    double x, w, top, roof;
};
// The middle entry (x 128, 36 wide) is the keep. Its spire tip works out to (146, 290−4−60) =
// (146,226), where castleShape hangs the pennant.
const Tower kTowers[] = {
    {66, 20, 356, 30},  {94, 28, 322, 40},  {128, 36, 290, 60},
    {172, 28, 330, 40}, {206, 20, 362, 30},
};

QPainterPath castleShape() {
    QPainterPath c;
    // WindingFill makes overlapping rectangles and roofs add up instead of cancelling as odd-even
    // filling would. simplified() then merges them into one outline, which the offset rim copy and
    // the clip in paintLandscape rely on.
    c.setFillRule(Qt::WindingFill);
    c.addRect(QRectF(60, 384, 172, 80));
    // Merlons every 10 px from x=60 to 220 (17 of them). Each reaches y=385, one pixel into the
    // base block, so they stay attached.
    for (double x = 60; x < 230; x += 10)
        c.addRect(QRectF(x, 378, 6, 7));
    for (const Tower& t : kTowers) {
        c.addRect(QRectF(t.x, t.top, t.w, 464 - t.top));
        // Overhanging parapet, then a pointed roof.
        c.addRect(QRectF(t.x - 2.5, t.top - 5, t.w + 5, 6));
        QPainterPath roof;
        roof.moveTo(t.x - 3, t.top - 4);
        roof.lineTo(t.x + t.w / 2, t.top - 4 - t.roof);
        roof.lineTo(t.x + t.w + 3, t.top - 4);
        roof.closeSubpath();
        c.addPath(roof);
    }
    // Pennant on the keep's spire.
    QPainterPath flag;
    // A 1-px pole rises from the spire tip at 226 to 214, with the cloth pointing right.
    flag.moveTo(146, 226);
    flag.lineTo(147, 226);
    flag.lineTo(147, 214);
    flag.lineTo(160, 217);
    flag.lineTo(147, 221);
    flag.lineTo(146, 221);
    flag.closeSubpath();
    c.addPath(flag);
    return c.simplified();
}

// Jagged rock: level where the castle stands, a cliff to the left and a
// broken slope down to the right.
QPainterPath cragShape() {
    // The level stretch at y=462 lies 2 px above the castle's ground line at 464, so the crag,
    // painted after the castle, hides its foot. The cliff climbs 0.9 px per px from 492 at x=22 to
    // about 461 at x=56. The slope drops 0.4 px per px, e.g. 462 + 110×0.4 = 506 at x=346. Every
    // sample is jittered by up to 2.5 px.
    Rng rng(458);
    QPainterPath c;
    c.moveTo(22, 545);
    for (double x = 22; x <= 346; x += 6) {
        double y;
        if (x < 56)
            y = 492 - (x - 22) * 0.9;
        else if (x < 236)
            y = 462;
        else
            y = 462 + (x - 236) * 0.4;
        c.lineTo(x, y + rng.range(-2.5, 2.5));
    }
    c.lineTo(346, 545);
    c.closeSubpath();
    return c;
}

// Pine silhouette: three stacked tiers and a short trunk.
QPainterPath pine(double x, double base, double h) {
    QPainterPath t;
    t.setFillRule(Qt::WindingFill);
    // The trunk runs from 0.15h above the base to 2 px below it, so it sinks into the ground it
    // stands on.
    t.addRect(QRectF(x - 1, base - h * 0.15, 2, h * 0.15 + 2));
    for (int tier = 0; tier < 3; ++tier) {
        // Example with h=30: the tiers have bases at base−3, base−11.1 and base−19.2, half-widths
        // 9.6, 7.5 and 5.4, and are each 13.5 tall, so the tip reaches 32.7 above the base.
        const double bottom = base - h * (0.1 + tier * 0.27);
        const double width = h * (0.32 - tier * 0.07);
        QPainterPath tri;
        tri.moveTo(x - width, bottom);
        tri.lineTo(x, bottom - h * 0.45);
        tri.lineTo(x + width, bottom);
        tri.closeSubpath();
        t.addPath(tri);
    }
    return t.simplified();
}

// Drifting motes of light in the open parts of the scene.
void paintMotes(QPainter& p) {
    Rng rng(91);
    const QRectF areas[] = {QRectF(34, 210, 220, 280), QRectF(794, 210, 110, 280)};
    // i%2 alternates the two areas, so each gets 13 motes. A mote is warm when rng.unit() falls
    // below 0.6, and its halo and core share that choice.
    for (int i = 0; i < 26; ++i) {
        const QRectF& a = areas[i % 2];
        const QPointF c(rng.range(a.left(), a.right()), rng.range(a.top(), a.bottom()));
        const bool warm = rng.unit() < 0.6;
        const int alpha = int(rng.range(60, 140));
        softEllipse(p, c, rng.range(3.5, 6.5), rng.range(3.5, 6.5),
                    warm ? hex(0xffcf70, alpha) : hex(0x8fe6ff, alpha));
        // The pen is set on every pass because softEllipse restores whatever pen was active before
        // it.
        p.setPen(Qt::NoPen);
        p.setBrush(warm ? hex(0xfff2c8, 230) : hex(0xe8fbff, 230));
        p.drawEllipse(c, 0.9, 0.9);
    }
}

void paintLandscape(QPainter& p) {
    // The layers go back to front, and each one covers the lower part of the one before: far
    // range, sunset glow, middle range, castle, crag with pines, near hills, then mist.
    p.setPen(Qt::NoPen);

    // Far range, hazy and lit by the sunset.
    QLinearGradient far(0, 360, 0, 470);
    far.setColorAt(0.0, hex(0x6a5590));
    far.setColorAt(1.0, hex(0x3c3166));
    p.setBrush(far);
    p.drawPath(ridge(7, 400, 60, 0.56, 560));
    softEllipse(p, QPointF(467, 440), 520, 40, hex(0xf0a888, 70));

    // Middle range.
    QLinearGradient mid(0, 400, 0, 520);
    mid.setColorAt(0.0, hex(0x3a2c5c));
    mid.setColorAt(1.0, hex(0x1e1836));
    p.setBrush(mid);
    p.drawPath(ridge(11, 446, 42, 0.52, 560));

    // Castle: moonlit rim first (the outline nudged toward the moon), then the mass.
    const QPainterPath castle = castleShape();
    // The rim is the castle shifted 1.2 px left and 1 px up. The wall fill then covers it, so only
    // a sliver stays visible along the upper-left edges.
    p.setBrush(hex(0x9a94d8, 170));
    p.drawPath(castle.translated(-1.2, -1.0));
    QLinearGradient wall(0, 220, 0, 470);
    wall.setColorAt(0.0, hex(0x2e2858));
    wall.setColorAt(1.0, hex(0x15102a));
    p.setBrush(wall);
    p.drawPath(castle);

    // Moonlit left faces of the towers and their roofs.
    p.save();
    // The face rectangles start 3 px left of each wall and reach up to the roof tip. Clipping to
    // the castle keeps them from lighting the sky between towers.
    p.setClipPath(castle);
    for (const Tower& t : kTowers) {
        QLinearGradient face(t.x, 0, t.x + t.w * 0.5, 0);
        face.setColorAt(0.0, hex(0x5a54a0, 90));
        face.setColorAt(1.0, hex(0x5a54a0, 0));
        p.fillRect(QRectF(t.x - 3, t.top - 4 - t.roof, t.w * 0.5 + 3, 464 - t.top + t.roof + 4),
                   face);
    }
    p.restore();

    // Lit windows with a warm bloom.
    const QPointF windows[] = {{73, 372},  {103, 340}, {112, 340}, {139, 306},
                               {153, 306}, {146, 330}, {181, 348}, {211, 376},
                               {86, 404},  {120, 410}, {160, 404}, {196, 410}};
    // All 12 windows share one path, so the bloom and the core are each drawn once. The bloom lies
    // under the core and shows only as a glow around each 3.2x5.5 opening.
    QPainterPath lit;
    for (const QPointF& w : windows) {
        lit.addRoundedRect(QRectF(w.x(), w.y(), 3.2, 5.5), 1.4, 1.4);
    }
    paintSoftShape(p, lit, hex(0xffa040, 230), 3);
    p.setBrush(hex(0xffd98a));
    p.drawPath(lit);

    // Rocky crag under the castle, with pines on its shoulders.
    QPainterPath crag = cragShape();
    // The pines are united into the crag so that its offset rim and its dark fill trace one
    // outline, as with the castle.
    for (const auto& [x, base, h] :
         {std::tuple{30.0, 486.0, 24.0}, std::tuple{41.0, 478.0, 34.0},
          std::tuple{52.0, 472.0, 22.0}, std::tuple{240.0, 470.0, 30.0},
          std::tuple{252.0, 476.0, 36.0}, std::tuple{266.0, 484.0, 22.0}})
        crag = crag.united(pine(x, base, h));
    p.setBrush(hex(0x8a80c0, 120));
    p.drawPath(crag.translated(-1, -1.2));
    p.setBrush(hex(0x120d20));
    p.drawPath(crag);

    QLinearGradient nearHills(0, 470, 0, 540);
    nearHills.setColorAt(0.0, hex(0x1a1330));
    nearHills.setColorAt(1.0, hex(0x0d0a18));
    p.setBrush(nearHills);
    // The near hills are painted after the crag, so they cover its lower part down to the crag's
    // closing edge at 545.
    p.drawPath(ridge(23, 496, 22, 0.5, 560));

    // Mist drifting along the valley.
    softEllipse(p, QPointF(200, 468), 260, 16, hex(0xe8c0d0, 70));
    softEllipse(p, QPointF(850, 462), 180, 14, hex(0xe8c0d0, 60));
}

void paintVignette(QPainter& p) {
    // The vignette stays clear out to 55 % of the 620-px radius (341 px from (480,300)), then
    // darkens to alpha 190. Example: the corner (0,0) is 566 px away, t ≈ 0.91, so alpha ≈
    // 190×0.36/0.45 ≈ 153. It is painted before the crest, mat and frame so they are not darkened,
    // and before the pane fill, which would otherwise not stay flat.
    QRadialGradient v(QPointF(480, 300), 620);
    v.setColorAt(0.0, QColor(8, 5, 16, 0));
    v.setColorAt(0.55, QColor(8, 5, 16, 0));
    v.setColorAt(1.0, QColor(8, 5, 16, 190));
    p.fillRect(QRectF(0, 0, 935, 555), v);
}

QConicalGradient goldSweep(QPointF c) {
    // Alternating bright and dull bands read as polished metal catching light.
    QConicalGradient g(c, 90);
    const QColor light = hex(0xf8dc98), mid = hex(0xc99644), dark = hex(0x7a4e1c);
    const QColor stops[] = {light, mid, dark, mid, light, mid, dark, mid, light};
    for (int i = 0; i < 9; ++i)
        g.setColorAt(i / 8.0, stops[i]);
    return g;
}

// Gold moulding along the inside of the silhouette: the strokes are centred on
// the outline, and the part outside is cut away by the silhouette mask later.
void paintOuterFrame(QPainter& p, const QPainterPath& shape) {
    // Five strokes are laid from widest to narrowest over the same outline. The mask later cuts
    // the outer half of each, so the 17-px stroke shows 8.5 px inward and the final 2-px dark line
    // shows only 1 px at the edge. Round joins keep the curve joints free of spikes.
    p.setBrush(Qt::NoBrush);
    auto stroke = [&](const QBrush& brush, double width) {
        p.setPen(QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shape);
    };
    stroke(hex(0x3b2818, 200), 17);
    stroke(hex(0x1a0f08), 13);
    stroke(goldSweep(QPointF(467, 290)), 10);
    stroke(hex(0xfff0c0, 150), 4.5);
    stroke(hex(0x20120a), 2);
}

void paintCrest(QPainter& p) {
    const double cx = kCentreX;
    const QPainterPath plate = crestPlate();

    // A soft copy shifted 3 px down, painted before the plate, reads as the plate's drop shadow.
    paintSoftShape(p, plate.translated(0, 3), hex(0x05030a, 200), 4);

    QRadialGradient lacquer(QPointF(cx, 88), 240);
    lacquer.setColorAt(0.0, hex(0x7a1e34));
    lacquer.setColorAt(0.45, hex(0x46102a));
    lacquer.setColorAt(1.0, hex(0x1e0816));
    p.setPen(Qt::NoPen);
    p.setBrush(lacquer);
    p.drawPath(plate);

    // Engraved arcs fanning out from below the plate.
    p.save();
    p.setClipPath(plate);
    p.setBrush(Qt::NoBrush);
    // The circles are centred at (cx,170), below the plate's lowest point at 149, so only their
    // upper arcs cross it. Radii from 40 to 248 in steps of 13 give 17 rings.
    for (int r = 40; r < 260; r += 13) {
        p.setPen(QPen(hex(0xe8b860, 18), 1.0));
        p.drawEllipse(QPointF(cx, 170), r, r);
    }
    // Top sheen.
    QLinearGradient sheen(0, 24, 0, 90);
    sheen.setColorAt(0.0, QColor(255, 220, 200, 60));
    sheen.setColorAt(1.0, QColor(255, 220, 200, 0));
    p.fillRect(QRectF(cx - 210, 20, 420, 80), sheen);
    p.restore();

    // Gold rim with a dark outline and a fine inner line.
    p.setBrush(Qt::NoBrush);
    // Three strokes of falling width on the same path: a dark outline, the gold rim, then a pale
    // highlight along its middle.
    p.setPen(QPen(hex(0x1a0d06), 6));
    p.drawPath(plate);
    p.setPen(QPen(goldSweep(QPointF(cx, 90)), 3.6));
    p.drawPath(plate);
    p.setPen(QPen(hex(0xfff2c8, 170), 1.0));
    p.drawPath(plate);
    p.save();
    // Translating, scaling, then translating back scales about (cx,92) rather than the origin,
    // which draws a shrunken copy of the outline inside the plate as the fine inner line.
    p.translate(cx, 92);
    p.scale(0.955, 0.88);
    p.translate(-cx, -92);
    p.setPen(QPen(hex(0xd8a850, 110), 1.0));
    p.drawPath(plate);
    p.restore();
}

void paintLogo(QPainter& p) {
    const double cx = kCentreX;
    QFont f = logoFont(60);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    // The outline of the name is built once and reused for the glow, the gold lettering and the
    // width that places the sprays.
    const QPainterPath glyphs = centredText(QStringLiteral("Orvane"), f, QPointF(cx, 94));

    paintSoftShape(p, glyphs, hex(0xff9a30, 200), 5);
    goldLettering(p, glyphs, 2.4);

    // Tapered gold sprays either side of the name, ending in studs.
    const double half = glyphs.boundingRect().width() / 2;
    // side is −1 on the left and +1 on the right. Every x offset and bow is multiplied by it, so
    // the right set mirrors the left.
    for (int side : {-1, 1}) {
        const double x0 = cx + side * (half + 10);
        const double x1 = cx + side * 166;
        const QPainterPath sprays[] = {
            taperedStroke(QPointF(x0, 101), QPointF(x1, 98), 3.0, -4.0 * side),
            taperedStroke(QPointF(x0 + side * 8, 96), QPointF(x0 + side * 64, 85), 2.0,
                          -3.0 * side),
            taperedStroke(QPointF(x0 + side * 8, 105), QPointF(x0 + side * 54, 112), 1.8,
                          2.5 * side),
        };
        // The gradient runs from x0 to x1, which points leftward on the left side, so both sides
        // go from pale at the name to dark at the tip.
        QLinearGradient g(x0, 0, x1, 0);
        g.setColorAt(0.0, hex(0xfff0c0));
        g.setColorAt(0.6, hex(0xe0b060));
        g.setColorAt(1.0, hex(0xb07a30));
        p.setPen(Qt::NoPen);
        for (const QPainterPath& spray : sprays) {
            // Each spray is drawn twice: a dark copy 1.2 px lower as its shadow, then the gold on
            // top.
            p.setBrush(hex(0x1a0608, 200));
            p.drawPath(spray.translated(0, 1.2));
            p.setBrush(g);
            p.drawPath(spray);
        }
        diamondStud(p, QPointF(x1 + side * 5, 97.5), 4.5, hex(0xfff0c0), hex(0xa06a20));
        diamondStud(p, QPointF(x0 - side * 2, 100.5), 2.6, hex(0xfff0c0), hex(0xa06a20));
    }

    // Rule under the name.
    QLinearGradient rule(cx - 80, 0, cx + 80, 0);
    rule.setColorAt(0.0, hex(0xd8a850, 0));
    rule.setColorAt(0.5, hex(0xf8dc98, 230));
    rule.setColorAt(1.0, hex(0xd8a850, 0));
    p.fillRect(QRectF(cx - 80, 130, 160, 1.2), rule);
    // The stud's y of 130.6 is the middle of the 1.2-px rule.
    diamondStud(p, QPointF(cx, 130.6), 3.5, hex(0xfff0c0), hex(0xa06a20));

    // Sapphire set in the crest's point.
    const QPointF gem(cx, 46);
    // The gem at (cx,46) sits inside the crest plate, whose peak is at 26. The bezel is a 20x28
    // diamond and the stone a 13x20 diamond inside it, with a small white triangle as the
    // upper-left facet.
    softEllipse(p, gem, 26, 26, hex(0x60b8ff, 150));
    QPainterPath bezel;
    bezel.moveTo(gem.x(), gem.y() - 14);
    bezel.lineTo(gem.x() + 10, gem.y());
    bezel.lineTo(gem.x(), gem.y() + 14);
    bezel.lineTo(gem.x() - 10, gem.y());
    bezel.closeSubpath();
    p.setPen(QPen(hex(0x1a0d06), 1.2));
    p.setBrush(goldSweep(gem));
    p.drawPath(bezel);
    QPainterPath stone;
    stone.moveTo(gem.x(), gem.y() - 10);
    stone.lineTo(gem.x() + 6.5, gem.y());
    stone.lineTo(gem.x(), gem.y() + 10);
    stone.lineTo(gem.x() - 6.5, gem.y());
    stone.closeSubpath();
    QLinearGradient blue(gem.x() - 6, gem.y() - 10, gem.x() + 6, gem.y() + 10);
    blue.setColorAt(0.0, hex(0xd8f4ff));
    blue.setColorAt(0.4, hex(0x3d8ef0));
    blue.setColorAt(1.0, hex(0x10205a));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPath(stone);
    p.setBrush(QColor(255, 255, 255, 170));
    QPainterPath facet;
    facet.moveTo(gem.x(), gem.y() - 8);
    facet.lineTo(gem.x() - 4.5, gem.y() - 1);
    facet.lineTo(gem.x(), gem.y() - 2);
    facet.closeSubpath();
    p.drawPath(facet);
}

void paintMat(QPainter& p) {
    // Dark lacquered frame holding the rail and the pane.
    QPainterPath matShadow;
    // The shadow is offset 3 px down and painted before the mat body.
    matShadow.addRoundedRect(kMat.translated(0, 3), 10, 10);
    paintSoftShape(p, matShadow, hex(0x05030a, 220), 5);

    QPainterPath mat;
    mat.addRoundedRect(kMat, 10, 10);
    QLinearGradient body(0, kMat.top(), 0, kMat.bottom());
    body.setColorAt(0.0, hex(0x2c2140));
    body.setColorAt(1.0, hex(0x171120));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(mat);

    p.setBrush(Qt::NoBrush);
    // Dark outline, gold line, then a pale line inset 2.2 px, whose corner radius shrinks from 10
    // to 8 so it follows the inner curve.
    p.setPen(QPen(hex(0x140a06), 4.5));
    p.drawPath(mat);
    p.setPen(QPen(goldSweep(kMat.center()), 2.2));
    p.drawPath(mat);
    p.setPen(QPen(hex(0xfff0c0, 110), 0.8));
    p.drawRoundedRect(kMat.adjusted(2.2, 2.2, -2.2, -2.2), 8, 8);

    // Rail recess behind the page buttons.
    QPainterPath rail;
    rail.addRoundedRect(kRail, 5, 5);
    QLinearGradient railFill(0, kRail.top(), 0, kRail.bottom());
    railFill.setColorAt(0.0, hex(0x0a0710));
    railFill.setColorAt(1.0, hex(0x1a1426));
    p.setPen(Qt::NoPen);
    p.setBrush(railFill);
    p.drawPath(rail);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hex(0x6b5030), 1.0));
    // Growing the rectangle by half a pixel puts the 1-px line just outside the recess fill rather
    // than on its edge.
    p.drawRoundedRect(kRail.adjusted(-0.5, -0.5, 0.5, 0.5), 5.5, 5.5);

    // The pane itself: one flat dark colour.
    p.fillRect(kLogin, kPaneColour);

    // Thin ornamental border: a gold line hugging the pane, a dark gap, a dim gold line.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Antialiasing is off so every border bar lands on whole pixels and never blends into the
    // pane's edge rows. Going outward from the pane: gold one pixel out on all four sides; a 2-px
    // dark gap two and three pixels out on the left, right and bottom; and a dim line four pixels
    // out. At 2x the offsets double in device pixels, in step with checkPanel's scaled rectangle.
    const QRect pane = kLogin;
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(pane.left() - 3, pane.top() - 1, 2, pane.height() + 4), hex(0x0c0810));
    p.fillRect(QRect(pane.right() + 2, pane.top() - 1, 2, pane.height() + 4), hex(0x0c0810));
    p.fillRect(QRect(pane.left() - 3, pane.bottom() + 2, pane.width() + 6, 2), hex(0x0c0810));
    const QColor gold = hex(0xc9a45c);
    p.fillRect(QRect(pane.left() - 1, pane.top() - 1, pane.width() + 2, 1), gold);
    p.fillRect(QRect(pane.left() - 1, pane.bottom() + 1, pane.width() + 2, 1), gold);
    p.fillRect(QRect(pane.left() - 1, pane.top(), 1, pane.height()), gold);
    p.fillRect(QRect(pane.right() + 1, pane.top(), 1, pane.height()), gold);
    const QColor dim = hex(0x6a5030);
    p.fillRect(QRect(pane.left() - 4, pane.top(), 1, pane.height() + 4), dim);
    p.fillRect(QRect(pane.right() + 4, pane.top(), 1, pane.height() + 4), dim);
    p.fillRect(QRect(pane.left() - 4, pane.bottom() + 4, pane.width() + 9, 1), dim);
    // Antialiasing goes back on because the brackets and every later step draw curves and
    // diagonals.
    p.setRenderHint(QPainter::Antialiasing, true);

    // Gold brackets with a stud at the two lower corners (the rail covers the upper ones).
    auto bracket = [&](QPointF corner, int sx) {
        // An L with 16-px arms, one up and one toward the pane (sx gives the direction). Square
        // caps and a miter join keep the corner sharp. The dark stroke goes under the gold one.
        QPainterPath b;
        b.moveTo(corner.x(), corner.y() - 16);
        b.lineTo(corner.x(), corner.y());
        b.lineTo(corner.x() + sx * 16, corner.y());
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(hex(0x140a06), 3.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(b);
        p.setPen(QPen(hex(0xf0cc80), 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(b);
        diamondStud(p, corner, 3.8, hex(0xfff0c0), hex(0xa06a20));
    };
    // Example: the left corner is (272.5, 502.5), 7.5 px left of and 8.5 px below the pane, so
    // both arms stay outside the pane.
    bracket(QPointF(pane.left() - 7.5, pane.bottom() + 8.5), 1);
    bracket(QPointF(pane.right() + 8.5, pane.bottom() + 8.5), -1);
}

void paintSockets(QPainter& p) {
    for (const QPointF& c : kSockets) {
        // From the outside in: a soft shadow 2 px down, a dark ring of radius 21.8, a gold ring of
        // 20.6 and a well of 18.8. The well's gradient centre sits 4 px above c, so the top of the
        // well is lightest.
        paintSoftShape(p, circle(c + QPointF(0, 2), 21), hex(0x05030a, 200), 3);
        p.setPen(Qt::NoPen);
        p.setBrush(hex(0x140a06));
        p.drawPath(circle(c, 21.8));
        QConicalGradient ring(c, 120);
        ring.setColorAt(0.0, hex(0xfff0c0));
        ring.setColorAt(0.3, hex(0xb07a30));
        ring.setColorAt(0.55, hex(0x6a4418));
        ring.setColorAt(0.8, hex(0xd8a850));
        ring.setColorAt(1.0, hex(0xfff0c0));
        p.setBrush(ring);
        p.drawPath(circle(c, 20.6));
        QRadialGradient well(c + QPointF(0, -4), 20);
        well.setColorAt(0.0, hex(0x241c34));
        well.setColorAt(1.0, hex(0x0a0710));
        p.setBrush(well);
        p.drawPath(circle(c, 18.8));
    }
}

void paintBanner(QPainter& p) {
    // The sides hang down to y=468, while the middle of the hem is cut up to 440, giving a notched
    // end. mid is 844.
    const double left = 806, right = 882, top = 208, hem = 440, tail = 468;
    const double mid = (left + right) / 2;
    QPainterPath cloth;
    cloth.moveTo(left, top);
    cloth.lineTo(right, top);
    cloth.lineTo(right, tail);
    cloth.lineTo(mid, hem);
    cloth.lineTo(left, tail);
    cloth.closeSubpath();

    // The shadow is offset 3 px right and 4 px down.
    paintSoftShape(p, cloth.translated(3, 4), hex(0x05030a, 200), 4);

    // Folds: a horizontal gradient of light and shade across the cloth.
    QLinearGradient folds(left, 0, right, 0);
    folds.setColorAt(0.00, hex(0x3a0a18));
    folds.setColorAt(0.22, hex(0x7a1c30));
    folds.setColorAt(0.40, hex(0x5a1224));
    folds.setColorAt(0.62, hex(0x862236));
    folds.setColorAt(0.85, hex(0x54101f));
    folds.setColorAt(1.00, hex(0x3a0a18));
    p.setPen(Qt::NoPen);
    p.setBrush(folds);
    p.drawPath(cloth);
    // Laid over the folds, this darkens the cloth toward its tails, reaching alpha 120 at the
    // bottom.
    QLinearGradient shade(0, top, 0, tail);
    shade.setColorAt(0.0, QColor(10, 4, 12, 0));
    shade.setColorAt(1.0, QColor(10, 4, 12, 120));
    p.setBrush(shade);
    p.drawPath(cloth);

    // Gold trim inset from the edge.
    QPainterPath trim;
    // The trim is inset 5 px from the sides, 4 from the top, 10 from the tails and 7 from the
    // notch, so it follows the cloth's shape.
    trim.moveTo(left + 5, top + 4);
    trim.lineTo(right - 5, top + 4);
    trim.lineTo(right - 5, tail - 10);
    trim.lineTo(mid, hem - 7);
    trim.lineTo(left + 5, tail - 10);
    trim.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hex(0x1a0806, 180), 3.0));
    p.drawPath(trim);
    p.setPen(QPen(hex(0xe0b060), 1.4));
    p.drawPath(trim);

    // Emblem and a column of studs.
    paintEmblem(p, QRectF(mid - 28, top + 22, 56, 56));
    // The studs sit at y 308, 334, 360, 386 and 412; the middle one (i==2) is larger.
    for (int i = 0; i < 5; ++i) {
        const double y = top + 100 + i * 26;
        p.setPen(QPen(hex(0xd8a850, 150), 1.0));
        p.drawLine(QPointF(mid - 20, y), QPointF(mid - 7, y));
        p.drawLine(QPointF(mid + 7, y), QPointF(mid + 20, y));
        diamondStud(p, QPointF(mid, y), i == 2 ? 5.0 : 3.5, hex(0xfff0c0), hex(0xa06a20));
    }

    // Rod with finials.
    QLinearGradient rod(0, top - 6, 0, top + 2);
    rod.setColorAt(0.0, hex(0xfff0c0));
    rod.setColorAt(0.5, hex(0xc99644));
    rod.setColorAt(1.0, hex(0x6a4418));
    p.setPen(QPen(hex(0x140a06), 1.0));
    p.setBrush(rod);
    // The rod is drawn after the cloth so it covers the cloth's top edge. It spans from left−10 to
    // right+10, and the finials centred 12 px out overlap its ends.
    p.drawRoundedRect(QRectF(left - 10, top - 6, right - left + 20, 7), 3, 3);
    for (double x : {left - 12, right + 12}) {
        QRadialGradient knob(QPointF(x - 1.5, top - 4), 6);
        knob.setColorAt(0.0, hex(0xfff4d0));
        knob.setColorAt(1.0, hex(0x8a5a20));
        p.setBrush(knob);
        p.drawEllipse(QPointF(x, top - 2.5), 4.5, 4.5);
    }
}

void paintFooter(QPainter& p) {
    const QString advice =
        QStringLiteral("抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。"
                       "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。");
    // The text is centred on 467.5, the image centre, not on kCentreX.
    const QPainterPath text = centredText(advice, uiFont(11, false), QPointF(467.5, 516));
    const QRectF ink = text.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(hex(0x0a0610, 200));
    // A dark copy 1 px lower, under the text, gives it a shadow.
    p.drawPath(text.translated(0, 1));
    p.setBrush(hex(0xd0b482));
    p.drawPath(text);

    // Fading rules either side of the advisory line.
    for (auto [x0, x1] : {std::pair{72.0, ink.left() - 12}, std::pair{ink.right() + 12, 863.0}}) {
        // The left rule runs from x=72 to 12 px before the text, the right one from 12 px after it
        // to 863. leftSide picks which end is transparent, so each rule brightens toward the text
        // and ends in a stud there.
        QLinearGradient g(x0, 0, x1, 0);
        const bool leftSide = x0 < ink.left();
        g.setColorAt(leftSide ? 0.0 : 1.0, hex(0xd8a850, 0));
        g.setColorAt(leftSide ? 1.0 : 0.0, hex(0xf0cc80, 220));
        p.fillRect(QRectF(x0, 515.5, x1 - x0, 1.0), g);
        diamondStud(p, QPointF(leftSide ? x1 : x0, 516), 3.0, hex(0xfff0c0), hex(0xa06a20));
    }
}

// Gold arcs with studs tucked inside the rounded corners of the frame.
void paintCornerFiligree(QPainter& p) {
    // centre is the centre of a corner arc of the silhouette, and startDeg is where that corner's
    // outward-facing quarter starts.
    struct Corner {
        QPointF centre;
        double startDeg;
    };
    // These centres are the centres of the silhouette's four radius-30 corner arcs, so each
    // filigree arc sits 15 px inside its corner.
    const Corner corners[] = {{{52, 80}, 90}, {{883, 106}, 0}, {{883, 504}, 270}, {{52, 504}, 180}};
    for (const Corner& c : corners) {
        const QRectF arc(c.centre.x() - 15, c.centre.y() - 15, 30, 30);
        QPainterPath path;
        path.arcMoveTo(arc, c.startDeg + 8);
        // The arc is trimmed by 8° at both ends of the quarter, which leaves 74°.
        path.arcTo(arc, c.startDeg + 8, 74);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(hex(0x140a06, 200), 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(QPen(hex(0xe8c070), 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        // The stud sits at the quarter's midpoint. y is subtracted because the angles are
        // counter-clockwise while screen y points down. Example: startDeg 90 gives 135°, so the
        // stud is at (52−10.6, 80−10.6) = (41.4, 69.4).
        const double mid = (c.startDeg + 45) * std::numbers::pi / 180;
        const QPointF stud(c.centre.x() + std::cos(mid) * 15, c.centre.y() - std::sin(mid) * 15);
        diamondStud(p, stud, 3.6, hex(0xfff0c0), hex(0xa06a20));
    }
}

void paintPendantGem(QPainter& p) {
    // The gem sits on the frame at the pendant, where the bottom edge at 534 dips to 544. It is
    // drawn after the frame so it covers it, and the mask trims its glow below 544.
    const QPointF c(kCentreX, 534);
    softEllipse(p, c, 16, 16, hex(0x60b8ff, 120));
    diamondStud(p, c, 8, hex(0xd8f4ff), hex(0x1a3a90));
}

} // namespace

void paintLauncherPanel(QImage& img) {
    // All painting uses the panel's logical coordinates. art and the mask take img's device pixel
    // ratio, so at 2x the same calls cover twice as many device pixels in each direction.
    const QSize size = logicalSize(img);
    const qreal scale = img.devicePixelRatio();
    const QPainterPath shape = silhouette();

    QImage art = canvas(size, scale);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        // Each step paints over the earlier ones. The scene comes first. The vignette comes before
        // any ornament, so neither the ornaments nor the pane are darkened. The frame follows the
        // scene so it covers the scene's edge, and the logo and pendant gem come last so they sit
        // over the frame.
        paintSky(p);
        paintMoon(p);
        paintClouds(p);
        paintLandscape(p);
        paintMotes(p);
        paintVignette(p);
        paintCrest(p);
        paintMat(p);
        paintSockets(p);
        paintBanner(p);
        paintFooter(p);
        paintOuterFrame(p, shape);
        paintCornerFiligree(p);
        paintLogo(p);
        paintPendantGem(p);

        // Cut everything down to the silhouette.
        QImage mask = canvas(size, scale);
        {
            // The mask is the silhouette filled opaque with antialiasing, so its alpha is the
            // shape's coverage of each pixel.
            QPainter m(&mask);
            m.setRenderHint(QPainter::Antialiasing);
            m.setPen(Qt::NoPen);
            m.setBrush(Qt::white);
            m.drawPath(shape);
        }
        // DestinationIn scales each art pixel by the mask's alpha, so everything outside the
        // silhouette turns transparent and the edge fades smoothly. The mask must have art's
        // scale, or drawImage would place it at a different size.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }

    // Soft shadow and a faint gold halo just outside the edge, under the artwork.
    QPainter p(&img);
    // The shadow and halo go into img first, with the finished art on top, so the art hides the
    // inner half of the 3-px halo stroke and leaves a thin glow just outside the edge. main's
    // checkPanel requires the image's four corners to stay fully transparent, so neither may reach
    // them.
    paintSoftShape(p, shape.translated(0, 3), hex(0x07040c, 235), 4);
    QPainterPathStroker rim;
    rim.setWidth(3);
    paintSoftShape(p, rim.createStroke(shape), hex(0xe0a850, 110), 2);
    p.drawImage(0, 0, art);
}

} // namespace artwork
