#pragma once
// An off-screen drawing context: drawing goes to an image of a rectangle of the target and
// reaches the target in one copy when the context is closed, so the target never shows a
// half-drawn state.
#include <QImage>
#include <QPainter>
#include <QRect>

namespace vantel::ns_gdiBtn {

class CMemDC : public QPainter {
public:
    // Opens over rect of target, in target's current logical coordinates; drawing here uses
    // the same coordinates as on the target. An all-zero (null) rect covers the target's clip
    // box, or the whole device when the target does not clip. Everything not drawn inside the
    // rectangle is transparent, and the copy replaces the target's pixels there.
    explicit CMemDC(QPainter* target, const QRect& rect = QRect());
    // Closes: copies the rectangle onto the target.
    ~CMemDC();

    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    // The rectangle covered, in the target's logical coordinates.
    QRect coveredRect() const { return m_rect; }

private:
    QPainter* m_target;
    QRect m_rect;
    QImage m_bitmap;
};

} // namespace vantel::ns_gdiBtn
