#pragma once
// Comparing pixels that went through blending, a window system or a compositor, each of which
// may round every channel by a step or a few. Use them with EXPECT_PRED2 / EXPECT_PRED3, so that
// a failure shows both colours.
#include <QRgb>

namespace vantel::test {

// Whether actual lies within tolerance of expected in each of red, green, blue and alpha.
bool NearPixel(QRgb actual, QRgb expected, int tolerance);

// After one blending step in our own painting (premultiplied alpha rounds by one).
inline bool NearAfterBlending(QRgb actual, QRgb expected) {
    return NearPixel(actual, expected, 1);
}

// As a window shows on a screen or in a grab of it.
inline bool NearOnScreen(QRgb actual, QRgb expected) {
    return NearPixel(actual, expected, 3);
}

} // namespace vantel::test
