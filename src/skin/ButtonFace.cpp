/*
 * Builds and paints an image button's faces: ComposeFace blends an optionally recoloured image
 * over its own copy of a background, and PaintFace draws that face with source-over blending.
 */
#include "skin/ButtonFace.h"

#include <QPainter>

namespace vantel {

QImage ComposeFace(const QImage& background, const QImage& image, const ColorMatrix* matrix) {
    QImage face = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Gives the face its own pixels, so painting leaves the caller's background unchanged.
    face.detach();
    if (image.isNull())
        return face;
    QPainter painter(&face);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, matrix ? ApplyColorMatrix(image, *matrix) : image);
    return face;
}

void PaintFace(QPainter& painter, const QImage& face) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, face);
}

} // namespace vantel
