#pragma once
// The shape a panel's window takes where the window system cannot blend per-pixel alpha.
#include <QImage>
#include <QRegion>

namespace vantel {

// The solid pixels of an image (alpha at least kShapeAlphaThreshold), in logical pixels: a picture
// drawn at 2x is averaged down to its 1x size first, so the cut runs where it would with the 1x
// picture and matches the window's logical geometry.
QRegion AlphaShape(const QImage& image);

} // namespace vantel
