#include "PixelTolerance.h"

#include <cstdlib>

namespace vantel::test {

// Each channel is compared separately: actual 0xff1e3c5a against expected 0xff1f3c5a passes at
// tolerance 1 and fails at 0.
bool NearPixel(QRgb actual, QRgb expected, int tolerance) {
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance &&
           std::abs(qAlpha(actual) - qAlpha(expected)) <= tolerance;
}

} // namespace vantel::test
