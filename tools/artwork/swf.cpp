// SWF writer for the banner movie. Only the handful of records the movie
// needs are implemented: RECT, MATRIX, CXFORMWITHALPHA, fill and line
// styles, shape records, and the tags FileAttributes, SetBackgroundColor,
// DefineShape, DefineShape3, PlaceObject2, ShowFrame and End.
#include "swf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <QtGlobal>
#include <stdexcept>
#include <vector>

namespace artwork {

namespace {

// Every coordinate written to the file is in twips, so pixel values from the drawing code pass
// through twips() before they reach a record.
constexpr int kTwips = 20; // twips per pixel
constexpr int kStageWidth = 886;
constexpr int kStageHeight = 536;
constexpr int kFrameRate = 24;
constexpr int kFrames = 48;
constexpr int kVersion = 15;

// Tag codes.
constexpr int kEnd = 0;
constexpr int kShowFrame = 1;
constexpr int kDefineShape = 2;
constexpr int kSetBackgroundColor = 9;
constexpr int kPlaceObject2 = 26;
constexpr int kDefineShape3 = 32;
constexpr int kFileAttributes = 69;

// Rounds to the nearest twip, so 443.5 px becomes 8870 and 0.026 px becomes 1.
int twips(double px) {
    return int(std::lround(px * kTwips));
}

// Bits needed to hold v as a signed (two's complement) field.
int signedBits(std::int64_t v) {
    // For negative v the complement maps -1 to 0 and -5 to 4, so the loop counts magnitude bits
    // and the starting bit covers the sign: 5 and -5 both need 4 bits, while 0 and -1 need 1.
    std::uint64_t m = v < 0 ? ~std::uint64_t(v) : std::uint64_t(v);
    int n = 1;
    while (m) {
        ++n;
        m >>= 1;
    }
    return n;
}

// Returns 0 for 0, so an empty style table gets a zero-width index field; 1 style needs 1 bit, and
// 2 or 3 need 2.
int unsignedBits(std::uint64_t v) {
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// Most-significant-bit-first writer; byte-sized fields are little-endian and
// always start on a byte boundary.
class BitWriter {
public:
    // Emits the low `bits` bits of value, highest first; a width of 0 writes nothing.
    void ub(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i)
            bit((value >> i) & 1u);
    }
    void sb(std::int32_t value, int bits) {
        // Throws rather than truncate a value; 32-bit fields skip the check because any int32
        // fits.
        if (bits < 32 && signedBits(value) > bits)
            throw std::logic_error("signed field too narrow");
        // Masking keeps only the two's complement low bits, so -3 in 4 bits is written as 1101.
        ub(std::uint32_t(value) & (bits >= 32 ? 0xffffffffu : ((1u << bits) - 1u)), bits);
    }
    void align() {
        // A partial byte is shifted so its bits sit at the top and the unused low bits are zero,
        // matching the MSB-first layout.
        if (used_) {
            bytes_.append(char(current_ << (8 - used_)));
            current_ = 0;
            used_ = 0;
        }
    }
    void u8(int v) {
        // Aligning first means byte fields never straddle a partly filled bit field.
        align();
        bytes_.append(char(v & 0xff));
    }
    void u16(int v) {
        // Low byte first, so 0x1234 is stored as 34 12.
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(int(v & 0xffff));
        u16(int(v >> 16));
    }
    void bytes(const QByteArray& b) {
        align();
        bytes_.append(b);
    }
    // Flushes pending bits before returning the buffer; the buffer is not cleared.
    QByteArray take() {
        align();
        return bytes_;
    }

private:
    void bit(std::uint32_t b) {
        current_ = (current_ << 1) | b;
        if (++used_ == 8) {
            bytes_.append(char(current_));
            current_ = 0;
            used_ = 0;
        }
    }

    QByteArray bytes_;
    std::uint32_t current_ = 0;
    int used_ = 0;
};

struct Rgba {
    // Alpha defaults to opaque, so three-value initialisers such as the mountain fill stay solid.
    int r, g, b, a = 255;
};

// Shapes defined with DefineShape3 need the alpha byte; DefineShape and SetBackgroundColor take
// plain RGB.
void writeColour(BitWriter& w, const Rgba& c, bool withAlpha) {
    w.u8(c.r);
    w.u8(c.g);
    w.u8(c.b);
    if (withAlpha)
        w.u8(c.a);
}

void writeRect(BitWriter& w, int xMin, int xMax, int yMin, int yMax) {
    // All four edges share one field width chosen by the widest value; the stage rectangle
    // 0..17720 by 0..10720 needs 16 bits each.
    const int n =
        std::max({signedBits(xMin), signedBits(xMax), signedBits(yMin), signedBits(yMax)});
    w.ub(std::uint32_t(n), 5);
    w.sb(xMin, n);
    w.sb(xMax, n);
    w.sb(yMin, n);
    w.sb(yMax, n);
    // Trailing alignment keeps whatever follows the rectangle on a byte boundary.
    w.align();
}

// x' = scaleX*x + rotate1*y + tx ; y' = rotate0*x + scaleY*y + ty (translation in twips).
struct Matrix {
    double scaleX = 1, scaleY = 1, rotate0 = 0, rotate1 = 0;
    int tx = 0, ty = 0;

    // Scale is applied before rotation; with radians 0 this is a plain scale, and a negative sy
    // mirrors vertically before rotating.
    static Matrix scaledRotated(double sx, double sy, double radians, double txPx, double tyPx) {
        Matrix m;
        const double c = std::cos(radians), s = std::sin(radians);
        m.scaleX = sx * c;
        m.rotate0 = sx * s;
        m.rotate1 = -sy * s;
        m.scaleY = sy * c;
        m.tx = twips(txPx);
        m.ty = twips(tyPx);
        return m;
    }
};

// 16.16 fixed point: 0.75 becomes 49152 and 1.0 becomes 65536.
std::int32_t fixed16(double v) {
    return std::int32_t(std::lround(v * 65536.0));
}

void writeMatrix(BitWriter& w, const Matrix& m) {
    w.align();
    // The scale block is omitted only for an exact unit scale; a zero scale, as the ribbon
    // gradient uses, still writes explicit zeros.
    const bool hasScale = !(m.scaleX == 1.0 && m.scaleY == 1.0);
    w.ub(hasScale, 1);
    if (hasScale) {
        const std::int32_t sx = fixed16(m.scaleX), sy = fixed16(m.scaleY);
        const int n = std::max(signedBits(sx), signedBits(sy));
        w.ub(std::uint32_t(n), 5);
        w.sb(sx, n);
        w.sb(sy, n);
    }
    const bool hasRotate = m.rotate0 != 0.0 || m.rotate1 != 0.0;
    w.ub(hasRotate, 1);
    if (hasRotate) {
        const std::int32_t r0 = fixed16(m.rotate0), r1 = fixed16(m.rotate1);
        const int n = std::max(signedBits(r0), signedBits(r1));
        w.ub(std::uint32_t(n), 5);
        w.sb(r0, n);
        w.sb(r1, n);
    }
    // Translation is always present; tx and ty share one width, and a zero translation still takes
    // 1 bit each.
    const int n = std::max(signedBits(m.tx), signedBits(m.ty));
    w.ub(std::uint32_t(n), 5);
    w.sb(m.tx, n);
    w.sb(m.ty, n);
    w.align();
}

// Multiplies colour channels (8.8 fixed point, 256 = unchanged).
void writeAlphaTransform(BitWriter& w, double alpha) {
    w.align();
    // Alpha 0.3 becomes 77 of 256; 256 itself needs 10 signed bits, so the width here is 10 for
    // alphas up to 1.
    const int values[4] = {256, 256, 256, int(std::lround(alpha * 256))};
    int n = 0;
    for (int v : values)
        n = std::max(n, signedBits(v));
    // The add flag comes first, then the multiply flag, then a 4-bit width, so widths above 15
    // cannot be expressed.
    w.ub(0, 1); // no add terms
    w.ub(1, 1); // multiply terms
    w.ub(std::uint32_t(n), 4);
    for (int v : values)
        w.sb(v, n);
    w.align();
}

QByteArray tag(int code, const QByteArray& body) {
    BitWriter w;
    // Bodies shorter than 63 bytes fit the six-bit length of the short header; 63 is the escape
    // value, so anything from 63 bytes upward uses the long form with a 32-bit length.
    if (body.size() < 0x3f) {
        // An empty ShowFrame body gives (1 << 6) | 0, which is 0x0040.
        w.u16((code << 6) | int(body.size()));
    } else {
        w.u16((code << 6) | 0x3f);
        w.u32(std::uint32_t(body.size()));
    }
    w.bytes(body);
    return w.take();
}

struct GradientStop {
    int ratio;
    Rgba colour;
};

struct FillStyle {
    enum Kind { Solid = 0x00, Linear = 0x10, Radial = 0x12 };
    Kind kind = Solid;
    Rgba colour{};
    Matrix matrix{};
    std::vector<GradientStop> stops{};
};

struct LineStyle {
    int width; // twips
    Rgba colour;
};

// Builds the shape records of one DefineShape / DefineShape3 tag. Paths are
// traced clockwise on screen, so the interior lies to the right of every edge
// and is selected with FillStyle1.
class ShapeBuilder {
public:
    // withAlpha selects DefineShape3 with RGBA colours instead of DefineShape with RGB.
    explicit ShapeBuilder(bool withAlpha) : alpha_(withAlpha) {}

    // Returns the 1-based index that moveTo expects, because index 0 means no style.
    int addFill(const FillStyle& f) {
        fills_.push_back(f);
        return int(fills_.size());
    }
    int addLine(const LineStyle& l) {
        lines_.push_back(l);
        return int(lines_.size());
    }

    // x and y are absolute twips, and later edges are stored as deltas from the current point, so
    // every path must start with moveTo.
    void moveTo(int x, int y, int fill, int line) {
        Record r{Record::Move, x, y, 0, 0, fill, line};
        records_.push_back(r);
        x_ = x;
        y_ = y;
        grow(x, y);
    }
    void setLine(int line) { records_.push_back(Record{Record::LineOnly, 0, 0, 0, 0, 0, line}); }
    void lineTo(int x, int y) {
        records_.push_back(Record{Record::Straight, x - x_, y - y_, 0, 0, 0, 0});
        x_ = x;
        y_ = y;
        grow(x, y);
    }
    void curveTo(int cx, int cy, int ax, int ay) {
        // The control delta is relative to the current point and the anchor delta relative to the
        // control point, as curved edge records encode them.
        records_.push_back(Record{Record::Curve, cx - x_, cy - y_, ax - cx, ay - cy, 0, 0});
        x_ = ax;
        y_ = ay;
        // Including the control point keeps the bounds conservative, since a quadratic curve stays
        // inside the triangle of its points.
        grow(cx, cy);
        grow(ax, ay);
    }

    QByteArray defineTag(int id) const {
        BitWriter w;
        w.u16(id);
        // Bounds widen by half the widest stroke, rounded up, so a 40-twip rim adds 20 twips on
        // each side.
        int pad = 0;
        for (const LineStyle& l : lines_)
            pad = std::max(pad, (l.width + 1) / 2);
        writeRect(w, minX_ - pad, maxX_ + pad, minY_ - pad, maxY_ + pad);

        w.u8(int(fills_.size()));
        for (const FillStyle& f : fills_) {
            w.u8(f.kind);
            if (f.kind == FillStyle::Solid) {
                writeColour(w, f.colour, alpha_);
            } else {
                writeMatrix(w, f.matrix);
                // The stop count goes in the low four bits, so at most 15 stops fit; the ribbon
                // uses 7.
                w.u8(int(f.stops.size()) & 0x0f); // pad spread, normal interpolation
                for (const GradientStop& s : f.stops) {
                    w.u8(s.ratio);
                    writeColour(w, s.colour, alpha_);
                }
            }
        }
        w.u8(int(lines_.size()));
        for (const LineStyle& l : lines_) {
            w.u16(l.width);
            writeColour(w, l.colour, alpha_);
        }

        // Style indices in the shape records use these widths; one fill and no lines gives 1 and 0
        // bits.
        const int fillBits = unsignedBits(fills_.size());
        const int lineBits = unsignedBits(lines_.size());
        w.ub(std::uint32_t(fillBits), 4);
        w.ub(std::uint32_t(lineBits), 4);
        for (const Record& r : records_)
            writeRecord(w, r, fillBits, lineBits);
        // Six zero bits form the end-of-shape record, a non-edge record with every flag clear.
        w.ub(0, 6); // end of shape
        return tag(alpha_ ? kDefineShape3 : kDefineShape, w.take());
    }

private:
    struct Record {
        enum Kind { Move, LineOnly, Straight, Curve } kind;
        int a, b, c, d; // move: x, y ; straight: dx, dy ; curve: control and anchor deltas
        int fill, line;
    };

    static void writeRecord(BitWriter& w, const Record& r, int fillBits, int lineBits) {
        switch (r.kind) {
        case Record::Move: {
            // Flags follow the record's fixed order: new styles, line style, fill style 1, fill
            // style 0, move to; fill style 0 is never set, so only the right-hand side of each
            // edge is filled.
            w.ub(0, 1);            // style change record
            w.ub(0, 1);            // no new styles
            w.ub(lineBits > 0, 1); // line style
            w.ub(1, 1);            // fill style 1
            w.ub(0, 1);            // fill style 0
            w.ub(1, 1);            // move to
            const int n = std::max(signedBits(r.a), signedBits(r.b));
            w.ub(std::uint32_t(n), 5);
            w.sb(r.a, n);
            w.sb(r.b, n);
            // The fill index is written even when 0, which clears FillStyle1 for the edges that
            // follow.
            w.ub(std::uint32_t(r.fill), fillBits);
            if (lineBits > 0)
                w.ub(std::uint32_t(r.line), lineBits);
            break;
        }
        case Record::LineOnly:
            // A style change with only the line flag set: no move and no fill change, so the
            // current fill stays active.
            w.ub(0, 1);
            w.ub(0, 1);
            w.ub(1, 1);
            w.ub(0, 1);
            w.ub(0, 1);
            w.ub(0, 1);
            w.ub(std::uint32_t(r.line), lineBits);
            break;
        case Record::Straight: {
            // The width is at least 2 because the stored value is width minus 2 in four bits,
            // which caps it at 17 bits, about ±65535 twips.
            const int n = std::max({signedBits(r.a), signedBits(r.b), 2});
            if (n > 17)
                throw std::logic_error("edge too long");
            w.ub(1, 1); // edge
            w.ub(1, 1); // straight
            w.ub(std::uint32_t(n - 2), 4);
            // Axis-aligned edges store one coordinate; a zero-length edge is encoded as a vertical
            // edge with dy 0.
            if (r.a != 0 && r.b != 0) {
                w.ub(1, 1); // general line
                w.sb(r.a, n);
                w.sb(r.b, n);
            } else {
                w.ub(0, 1);
                // 1 marks a vertical edge whose stored value is dy; otherwise the value is dx.
                w.ub(r.a == 0, 1); // vertical
                w.sb(r.a == 0 ? r.b : r.a, n);
            }
            break;
        }
        case Record::Curve: {
            // Control and anchor deltas share one width, capped at 17 bits like straight edges.
            const int n =
                std::max({signedBits(r.a), signedBits(r.b), signedBits(r.c), signedBits(r.d), 2});
            if (n > 17)
                throw std::logic_error("curve too long");
            w.ub(1, 1); // edge
            w.ub(0, 1); // curved
            w.ub(std::uint32_t(n - 2), 4);
            w.sb(r.a, n);
            w.sb(r.b, n);
            w.sb(r.c, n);
            w.sb(r.d, n);
            break;
        }
        }
    }

    void grow(int x, int y) {
        // The first point seeds all four bounds, so the initial zeros never widen the box of a
        // shape that lies away from the origin.
        if (empty_) {
            minX_ = maxX_ = x;
            minY_ = maxY_ = y;
            empty_ = false;
        }
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }

    bool alpha_;
    std::vector<FillStyle> fills_;
    std::vector<LineStyle> lines_;
    std::vector<Record> records_;
    int x_ = 0, y_ = 0;
    bool empty_ = true;
    int minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

// Gradient space is the square -16384..16384; scale it to `radiusPx`.
Matrix gradientScale(double radiusPx) {
    Matrix m;
    // A 120 px radius is 2400 twips, so the scale is 2400/16384, about 0.146, which puts the
    // gradient's outer stop on the shape's rim.
    m.scaleX = m.scaleY = twips(radiusPx) / 16384.0;
    return m;
}

// Character ids.
constexpr int kRibbon = 1;
constexpr int kGlow = 2;
constexpr int kSparkle = 3;
constexpr int kMountains = 4;

// Wave of the ribbon edges: one wavelength is half the stage, so sliding the
// ribbon by exactly one wavelength over the loop repeats seamlessly.
constexpr double kWaveLength = kStageWidth / 2.0;
constexpr double kWaveAmplitude = 26.0;
constexpr double kRibbonHalf = 70.0;
// Twice the stage width, 1772 px, so the ribbon still spans the stage while it slides by up to one
// wavelength.
constexpr double kRibbonLength = kStageWidth + 2 * kWaveLength;

QByteArray ribbonShape() {
    ShapeBuilder s(true);
    FillStyle f;
    f.kind = FillStyle::Linear;
    // Gradient axis turned to run down the ribbon's thickness, 220 px tall.
    const double k = twips(110) / 16384.0;
    // With zero scale and equal, opposite rotate terms, gradient x follows the shape's y, so the
    // stop colours change across the ribbon's thickness and not along its length.
    f.matrix.scaleX = f.matrix.scaleY = 0;
    f.matrix.rotate0 = k;
    f.matrix.rotate1 = -k;
    f.stops = {
        {0, {120, 70, 220, 0}},      {64, {150, 100, 235, 80}},   {112, {255, 200, 120, 110}},
        {128, {255, 240, 200, 170}}, {144, {255, 200, 120, 110}}, {192, {150, 100, 235, 80}},
        {255, {120, 70, 220, 0}},
    };
    const int fill = s.addFill(f);

    // Each eighth of a wavelength becomes one quadratic curve whose control
    // point is where the sine's end tangents cross.
    const int segments = int(std::lround(kRibbonLength / (kWaveLength / 8)));
    const double step = kRibbonLength / segments;
    const double omega = 2 * std::numbers::pi / kWaveLength;
    auto wave = [&](double x) { return kWaveAmplitude * std::sin(omega * x); };
    auto slope = [&](double x) { return kWaveAmplitude * omega * std::cos(omega * x); };
    auto edge = [&](double offset, bool forward) {
        for (int i = 0; i < segments; ++i) {
            const double x0 = forward ? i * step : (segments - i) * step;
            const double x1 = forward ? (i + 1) * step : (segments - i - 1) * step;
            const double y0 = offset + wave(x0), y1 = offset + wave(x1);
            const double m0 = slope(x0), m1 = slope(x1);
            // Solves y0 + m0(cx - x0) = y1 + m1(cx - x1) for the x where the end tangents meet; cy
            // then lies on the first tangent.
            const double cx = (y1 - y0 + m0 * x0 - m1 * x1) / (m0 - m1);
            const double cy = y0 + m0 * (cx - x0);
            s.curveTo(twips(cx), twips(cy), twips(x1), twips(y1));
        }
    };
    // The top edge starts at the left end and runs rightward; with y increasing downward the whole
    // path runs clockwise on screen.
    s.moveTo(0, twips(-kRibbonHalf + wave(0)), fill, 0);
    edge(-kRibbonHalf, true);
    // A straight right side drops to the lower edge, which edge() then traces back leftward before
    // the last line closes the path.
    s.lineTo(twips(kRibbonLength), twips(kRibbonHalf + wave(kRibbonLength)));
    edge(kRibbonHalf, false);
    s.lineTo(0, twips(-kRibbonHalf + wave(0)));
    return s.defineTag(kRibbon);
}

QByteArray glowShape() {
    const double radius = 120;
    ShapeBuilder s(true);
    FillStyle f;
    f.kind = FillStyle::Radial;
    f.matrix = gradientScale(radius);
    f.stops = {{0, {255, 250, 228, 255}},
               {40, {255, 214, 120, 210}},
               {110, {255, 140, 60, 90}},
               {255, {255, 96, 32, 0}}};
    const int fill = s.addFill(f);

    // Circle from eight quadratic arcs.
    const int r = twips(radius);
    // The end tangents of a 45-degree arc meet on its bisector at r / cos(22.5°); with r = 2400
    // twips that is about 2598.
    const double controlRadius = r / std::cos(std::numbers::pi / 8);
    // Starts on the positive x axis; each arc advances 45 degrees and the eighth ends back at the
    // start.
    s.moveTo(r, 0, fill, 0);
    for (int k = 0; k < 8; ++k) {
        const double a1 = (k + 1) * std::numbers::pi / 4;
        const double am = (k + 0.5) * std::numbers::pi / 4;
        s.curveTo(int(std::lround(controlRadius * std::cos(am))),
                  int(std::lround(controlRadius * std::sin(am))),
                  int(std::lround(r * std::cos(a1))), int(std::lround(r * std::sin(a1))));
    }
    return s.defineTag(kGlow);
}

QByteArray sparkleShape() {
    const double radius = 24;
    ShapeBuilder s(true);
    FillStyle f;
    f.kind = FillStyle::Radial;
    f.matrix = gradientScale(radius);
    f.stops = {{0, {255, 255, 255, 255}}, {60, {200, 240, 255, 220}}, {255, {96, 192, 255, 0}}};
    const int fill = s.addFill(f);

    const int r = twips(radius), waist = twips(3);
    s.moveTo(0, -r, fill, 0);
    // Each quarter bends through a control point 3 px from the centre, pulling the sides in to a
    // four-pointed star with tips 24 px out.
    s.curveTo(waist, -waist, r, 0);
    s.curveTo(waist, waist, 0, r);
    s.curveTo(-waist, waist, -r, 0);
    s.curveTo(-waist, -waist, 0, -r);
    return s.defineTag(kSparkle);
}

QByteArray mountainShape() {
    ShapeBuilder s(false);
    FillStyle f;
    f.colour = {9, 7, 18};
    const int fill = s.addFill(f);
    // A 40-twip (2 px) stroke; as the first line style added it is line index 1.
    const int rim = s.addLine({40, {176, 138, 74}});

    // Ridge heights, smoothed by drawing curves between the midpoints.
    const double peaks[] = {452, 430, 446, 408, 428, 455, 436, 398,
                            420, 447, 462, 438, 416, 440, 458};
    const int n = int(std::size(peaks));
    // Spreads the 15 heights evenly across the stage, 886/14 px apart.
    auto point = [&](int i) { return std::pair{kStageWidth * double(i) / (n - 1), peaks[i]}; };

    // Starts unstroked at the bottom-left, so the left and bottom sides of the fill carry no rim.
    s.moveTo(0, twips(kStageHeight), fill, 0);
    s.lineTo(0, twips(peaks[0]));
    s.setLine(rim);
    for (int i = 1; i < n - 1; ++i) {
        const auto [px, py] = point(i);
        const auto [nx, ny] = point(i + 1);
        // Each curve uses a peak as its control point and ends at the midpoint to the next peak,
        // so joints stay smooth; the last curve ends on the final peak itself.
        const double ax = i == n - 2 ? nx : (px + nx) / 2;
        const double ay = i == n - 2 ? ny : (py + ny) / 2;
        if (i == 1) {
            const auto [fx, fy] = point(0);
            // Before the first curve, a straight stroked segment runs from the first peak to the
            // first midpoint.
            s.lineTo(twips((fx + px) / 2), twips((fy + py) / 2));
        }
        s.curveTo(twips(px), twips(py), twips(ax), twips(ay));
    }
    // Stroke is turned off again for the right and bottom sides that close the fill.
    s.setLine(0);
    s.lineTo(twips(kStageWidth), twips(kStageHeight));
    s.lineTo(0, twips(kStageHeight));
    return s.defineTag(kMountains);
}

// PlaceObject2: a new character at a depth, or (character 0) a move of the one there.
QByteArray place(int depth, int character, const Matrix& m, double alpha = -1) {
    BitWriter w;
    // A negative alpha, the default, leaves out the colour transform.
    const bool hasColour = alpha >= 0;
    int flags = 0x04; // has matrix
    if (character)
        flags |= 0x02;
    else
        flags |= 0x01; // move
    if (hasColour)
        flags |= 0x08;
    // The fields after the flags follow the flags' order: depth, character, matrix, colour
    // transform.
    w.u8(flags);
    w.u16(depth);
    if (character)
        w.u16(character);
    writeMatrix(w, m);
    if (hasColour)
        writeAlphaTransform(w, alpha);
    return tag(kPlaceObject2, w.take());
}

struct Sparkle {
    double x, y, phase, size;
};

// x and y are in pixels, phase offsets each sparkle's cycle as a fraction of the loop, and size
// scales its peak size.
const Sparkle kSparkles[] = {
    {120, 150, 0.00, 1.0}, {300, 90, 0.35, 0.7},  {520, 180, 0.62, 1.2},
    {690, 110, 0.18, 0.8}, {800, 230, 0.80, 1.0}, {420, 320, 0.48, 0.6},
};

QByteArray frames() {
    QByteArray out;
    const double tau = 2 * std::numbers::pi;
    // Frame 0 places every character; later frames only move what sits at each depth, so frame 0
    // must be written first.
    for (int f = 0; f < kFrames; ++f) {
        const double t = double(f) / kFrames;
        const double a = tau * t;
        const int first = f == 0;

        // Pulses between 0.75 and 1.05 twice per loop while drifting ±280 px around the stage
        // centre.
        const double glowScale = 0.9 + 0.15 * std::sin(2 * a);
        out += place(1, first ? kGlow : 0,
                     Matrix::scaledRotated(glowScale, glowScale, 0, 443 + 280 * std::sin(a),
                                           200 + 40 * std::sin(2 * a)));
        // Ribbons slide along their own (slightly tilted) axis.
        const double tiltA = -0.10, tiltB = 0.07;
        // Ribbon A slides from 0 to minus one wavelength while B moves from minus one wavelength
        // back to 0; at t = 1 both match t = 0 because the wave repeats.
        const double slideA = -kWaveLength * t, slideB = -kWaveLength * (1 - t);
        out += place(2, first ? kRibbon : 0,
                     Matrix::scaledRotated(1, 1, tiltA, -30 + slideA * std::cos(tiltA),
                                           330 + slideA * std::sin(tiltA)));
        // A y scale of -0.6 flips the second ribbon and thins it to 60 percent.
        out += place(3, first ? kRibbon : 0,
                     Matrix::scaledRotated(1, -0.6, tiltB, -30 + slideB * std::cos(tiltB),
                                           250 + slideB * std::sin(tiltB)));
        // The mountains never move, so they are placed once with the identity matrix and stay for
        // every frame.
        if (first)
            out += place(4, kMountains, Matrix{});
        int depth = 5;
        for (const Sparkle& s : kSparkles) {
            // The negative half of the sine is clipped, so for half the loop each sparkle rests at
            // a quarter of its size and alpha 0.3.
            const double wave = std::max(0.0, std::sin(a + tau * s.phase));
            const double scale = s.size * (0.25 + 0.75 * wave * wave);
            const double spin = 0.6 * std::sin(a + tau * s.phase);
            out += place(depth++, first ? kSparkle : 0,
                         Matrix::scaledRotated(scale, scale, spin, s.x, s.y), 0.3 + 0.7 * wave);
        }
        out += tag(kShowFrame, {});
    }
    return out;
}

} // namespace

QByteArray bannerMovie() {
    BitWriter body;
    // The stage rectangle in twips: 0..17720 by 0..10720.
    writeRect(body, 0, kStageWidth * kTwips, 0, kStageHeight * kTwips);
    // 24 << 8 is 6144, which reads as 24.0 frames per second.
    body.u16(kFrameRate << 8); // 8.8 fixed point
    body.u16(kFrames);

    BitWriter attributes;
    attributes.u32(0); // no metadata, no network access, no scripts
    body.bytes(tag(kFileAttributes, attributes.take()));

    BitWriter background;
    writeColour(background, {18, 14, 34}, false);
    body.bytes(tag(kSetBackgroundColor, background.take()));

    body.bytes(glowShape());
    body.bytes(ribbonShape());
    body.bytes(sparkleShape());
    body.bytes(mountainShape());
    body.bytes(frames());
    body.bytes(tag(kEnd, {}));

    // Everything after the 8-byte header; its uncompressed length plus 8 becomes the file length
    // field.
    const QByteArray rest = body.take();
    // qCompress puts the uncompressed size (4 bytes, big-endian) before the zlib stream.
    const QByteArray zlib = qCompress(rest, 9).mid(4);

    BitWriter header;
    // The CWS signature marks a body compressed with zlib.
    header.u8('C');
    header.u8('W');
    header.u8('S');
    header.u8(kVersion);
    // The length counts the header and the uncompressed body, not the compressed bytes actually
    // stored.
    header.u32(std::uint32_t(8 + rest.size()));
    return header.take() + zlib;
}

} // namespace artwork
