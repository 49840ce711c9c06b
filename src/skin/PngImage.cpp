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
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool CGdiPlusBitmapResource::Load(int id) {
    m_bitmap = LoadPngImage(id);
    return isLoaded();
}

} // namespace vantel
