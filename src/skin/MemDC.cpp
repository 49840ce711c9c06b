/*
 * Implements the off-screen painter: construction opens a transparent image over a rectangle of
 * the target, and destruction copies that image back in one draw.
 */
#include "skin/MemDC.h"

#include <QPaintDevice>
#include <QTransform>

namespace vantel::ns_gdiBtn {

namespace {

QRect ClipBox(const QPainter& target) {
    if (target.hasClipping())
        return target.clipBoundingRect().toAlignedRect();
    const QPaintDevice* device = target.device();
    const QRect whole(0, 0, device->width(), device->height());
    // Without clipping, the device's pixel rectangle is mapped back through the inverse transform
    // into the painter's logical coordinates.
    return target.transform().inverted().mapRect(whole);
}

} // namespace

CMemDC::CMemDC(QPainter* target, const QRect& rect)
    : m_target(target), m_rect(rect.isNull() ? ClipBox(*target) : rect.normalized()) {
    const qreal ratio = target->device()->devicePixelRatio();
    // The image is sized in device pixels, so a 100 by 40 rectangle at ratio 2 gives a 200 by 80
    // image.
    m_bitmap = QImage(m_rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_bitmap.setDevicePixelRatio(ratio);
    m_bitmap.fill(Qt::transparent);
    begin(&m_bitmap);
    // The same coordinates address the same pixels here and on the target.
    translate(-m_rect.topLeft());
    setFont(target->font());
    setPen(target->pen());
    setBrush(target->brush());
    setRenderHints(target->renderHints());
}

CMemDC::~CMemDC() {
    end();
    m_target->save();
    m_target->setCompositionMode(QPainter::CompositionMode_Source);
    m_target->drawImage(m_rect.topLeft(), m_bitmap);
    m_target->restore();
}

} // namespace vantel::ns_gdiBtn
