#include "skin/ColorMatrix.h"

#include <algorithm>

namespace vantel {

namespace {

// Rounds a 0..1 value to the nearest byte (halves up).
int ToByte(float unit) {
    return static_cast<int>(unit * 255.0f + 0.5f);
}

// Transforms one straight colour (R, G, B, A in 0..1) and premultiplies the result.
QRgb Transform(const float (&in)[4], const ColorMatrix& m) {
    float out[4];
    for (int j = 0; j < 4; ++j) {
        float sum = m[4][j];
        for (int i = 0; i < 4; ++i)
            sum += in[i] * m[i][j];
        out[j] = std::clamp(sum, 0.0f, 1.0f);
    }
    return qRgba(ToByte(out[0] * out[3]), ToByte(out[1] * out[3]), ToByte(out[2] * out[3]),
                 ToByte(out[3]));
}

} // namespace

QImage ApplyColorMatrix(const QImage& premultiplied, const ColorMatrix& m) {
    QImage result = premultiplied.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A fully transparent pixel has lost its colour; it reads as transparent black. Images
    // have many of them, and they all map to the same result.
    const QRgb fromTransparent = Transform({0, 0, 0, 0}, m);
    const int width = result.width();
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 0) {
                line[x] = fromTransparent;
                continue;
            }
            const float a = float(alpha);
            const float in[4] = {std::min(1.0f, float(qRed(pixel)) / a),
                                 std::min(1.0f, float(qGreen(pixel)) / a),
                                 std::min(1.0f, float(qBlue(pixel)) / a), a / 255.0f};
            line[x] = Transform(in, m);
        }
    }
    return result;
}

} // namespace vantel
