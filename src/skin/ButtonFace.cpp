#include "skin/ButtonFace.h"

#include <QPainter>

namespace vantel {

ButtonFace ChooseButtonFace(bool disabledLook, bool pressed, bool hover, bool showAlternate) {
    if (disabledLook)
        return ButtonFace::Grey;
    if (pressed)
        return showAlternate ? ButtonFace::AlternatePressed : ButtonFace::StandardPressed;
    if (hover)
        return showAlternate ? ButtonFace::AlternateHover : ButtonFace::StandardHover;
    return showAlternate ? ButtonFace::Alternate : ButtonFace::Standard;
}

QImage ComposeFace(const QImage& background, const QImage& image, const ColorMatrix* matrix) {
    QImage face = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    face.detach();
    if (image.isNull())
        return face;
    QPainter painter(&face);
    painter.drawImage(0, 0, matrix ? ApplyColorMatrix(image, *matrix) : image);
    return face;
}

void PaintFace(QPainter& painter, const QImage& face) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, face);
}

} // namespace vantel
