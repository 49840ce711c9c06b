#pragma once
// The looks of an image button and which one a paint shows.
#include "skin/ColorMatrix.h"
#include "skin/SkinRules.h"

#include <QImage>

class QPainter;

namespace vantel {

// A face: the background (the parent's pixels behind the button) with the image, optionally
// recoloured, alpha-blended over it at its own size from the top-left corner. The face has
// the background's size and device pixel ratio, so a smaller button clips the image and a
// larger one shows the background beside it; sizes are compared in logical pixels, and an
// image drawn for another ratio (2x on a screen at 1.75) is resampled smoothly.
QImage ComposeFace(const QImage& background, const QImage& image,
                   const ColorMatrix* matrix = nullptr);

// One paint of a built button: the face drawn at (0, 0) over what the window shows behind the
// button. Where the face is opaque (its parent painted a ground) that is a plain copy; where it
// is translucent (the parent is a bare layer) the panel's artwork below shows through.
void PaintFace(QPainter& painter, const QImage& face);

} // namespace vantel
