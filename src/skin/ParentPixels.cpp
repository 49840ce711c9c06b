#include "skin/ParentPixels.h"

#include <QWidget>

namespace vantel {

QImage CaptureParentPixels(const QWidget& child) {
    const qreal ratio = child.devicePixelRatio();
    QImage pixels(child.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(ratio);
    pixels.fill(Qt::transparent);
    if (QWidget* parent = child.parentWidget()) {
        // Without DrawChildren the child itself (and its siblings) are left out, so this is
        // what the parent shows there before any control is drawn.
        parent->render(&pixels, QPoint(), QRegion(child.geometry()), QWidget::DrawWindowBackground);
    }
    return pixels;
}

} // namespace vantel
