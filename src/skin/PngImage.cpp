/*
 * Decodes skin PNGs from the Qt resource system, preferring the 2x picture on scaled screens and
 * marking it so that it measures at its 1x logical size.
 */
#include "skin/PngImage.h"

#include "skin/SkinRules.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace vantel {

namespace {

QImage DecodeResource(const QString& path) {
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    QImage image;
    if (!image.loadFromData(resource.readAll(), "PNG"))
        return {};
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace

qreal SkinPixelRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the 1x pictures are used.
    return screen ? screen->devicePixelRatio() : 1.0;
}

QImage LoadPngImage(int id, qreal devicePixelRatio) {
    if (SkinImageScale(devicePixelRatio) == 2) {
        QImage image = DecodeResource(QStringLiteral(":/PNG/%1@2x").arg(id));
        // A missing 2x resource falls back to the 1x path below.
        if (!image.isNull()) {
            image.setDevicePixelRatio(2);
            return image;
        }
    }
    return DecodeResource(QStringLiteral(":/PNG/%1").arg(id));
}

QImage LoadPngImage(int id) {
    return LoadPngImage(id, SkinPixelRatio());
}

QSize LogicalSize(const QImage& image) {
    // A 64 by 64 picture marked with ratio 2 measures 32 by 32.
    return image.deviceIndependentSize().toSize();
}

bool CGdiPlusBitmapResource::Load(int id) {
    m_bitmap = LoadPngImage(id);
    return isLoaded();
}

} // namespace vantel
