#include "skin/PngImage.h"

#include <QFile>

namespace vantel {

QImage LoadPngImage(int id) {
    QFile resource(QStringLiteral(":/PNG/%1").arg(id));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    QImage image;
    if (!image.loadFromData(resource.readAll(), "PNG"))
        return {};
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

bool CGdiPlusBitmapResource::Load(int id) {
    m_bitmap = LoadPngImage(id);
    return isLoaded();
}

} // namespace vantel
