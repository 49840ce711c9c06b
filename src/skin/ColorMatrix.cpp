#include "skin/ColorMatrix.h"

#include <algorithm>
#include <cmath>

namespace vantel {

namespace {

int ToByte(float unit) {
    return static_cast<int>(std::lround(unit * 255.0f));
}

} // namespace

QImage ApplyColorMatrix(const QImage& premultiplied, const ColorMatrix& m) {
    QImage result = premultiplied.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            // A fully transparent pixel has lost its colour; it reads as transparent black.
            float in[5] = {0, 0, 0, 0, 1};
            if (alpha > 0) {
                in[0] = std::min(1.0f, float(qRed(pixel)) / float(alpha));
                in[1] = std::min(1.0f, float(qGreen(pixel)) / float(alpha));
                in[2] = std::min(1.0f, float(qBlue(pixel)) / float(alpha));
                in[3] = float(alpha) / 255.0f;
            }
            float out[4];
            for (int j = 0; j < 4; ++j) {
                float sum = 0;
                for (int i = 0; i < 5; ++i)
                    sum += in[i] * m[i][j];
                out[j] = std::clamp(sum, 0.0f, 1.0f);
            }
            line[x] = qRgba(ToByte(out[0] * out[3]), ToByte(out[1] * out[3]),
                            ToByte(out[2] * out[3]), ToByte(out[3]));
        }
    }
    return result;
}

} // namespace vantel
