#pragma once
// What a skinned control shows behind itself.
#include <QImage>

class QWidget;

namespace vantel {

// The parent's own rendering (its background and its paint, without its other children)
// of the rectangle the child covers, as premultiplied ARGB32 of the child's size at the child's
// device pixel ratio (on a scaled screen as finely as the screen shows it). Where the
// parent paints nothing (a translucent window) the pixels stay fully transparent; a child
// without a parent gets a transparent image.
QImage CaptureParentPixels(const QWidget& child);

} // namespace vantel
