/*
 * Cuts an image to a region of its solid pixels after bringing it to its logical size.
 */
#include "skin/AlphaShape.h"

#include "skin/PngImage.h"
#include "skin/SkinRules.h"

#include <vector>

namespace vantel {

QRegion AlphaShape(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (pixels.size() != LogicalSize(pixels))
        pixels =
            pixels.scaled(LogicalSize(pixels), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::vector<QRect> runs =
        OpaqueRuns(reinterpret_cast<const Argb32*>(pixels.constBits()), pixels.size(),
                   pixels.bytesPerLine() / 4, kShapeAlphaThreshold);
    QRegion shape;
    shape.setRects(runs.data(), int(runs.size()));
    return shape;
}

} // namespace vantel
