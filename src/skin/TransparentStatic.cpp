/*
 * Draws the label over a copy of the parent's pixels. The copy is taken once, at the first
 * paintEvent. Each later paint copies it over the whole rect before drawing the text with the
 * label's font, alignment, word wrap and margin.
 */
#include "skin/TransparentStatic.h"

#include "skin/MemDC.h"
#include "skin/ParentPixels.h"
#include "skin/SkinRules.h"

#include <QPainter>
#include <QStyle>

namespace vantel {

CTransparentStatic::CTransparentStatic(QWidget* parent) : CTransparentStatic(QString(), parent) {}

CTransparentStatic::CTransparentStatic(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    // Every paint covers the whole label with the remembered pixels, so the parent need not
    // repaint underneath when the text changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTransparentStatic::setText(const QString& text) {
    QLabel::setText(text);
    // repaint() paints before it returns, so the new text appears over the copied pixels at once
    // instead of waiting for the event loop.
    repaint();
}

void CTransparentStatic::paintEvent(QPaintEvent*) {
    if (!m_backgroundCaptured) {
        m_background = CaptureParentPixels(*this);
        m_backgroundCaptured = true;
    }
    QPainter painter(this);
    ns_gdiBtn::CMemDC dc(&painter, rect());
    // Source replaces the pixels, alpha included, so the previous text is wiped rather than
    // blended; SourceOver is set back so the text blends over them.
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    dc.drawImage(0, 0, m_background);
    dc.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QRgb defaultColour = palette().color(foregroundRole()).rgba();
    dc.setPen(QColor::fromRgba(LabelTextColour(m_gameName, defaultColour)));
    dc.setFont(font());
    int flags = QStyle::visualAlignment(layoutDirection(), alignment());
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    const int m = margin();
    // The margin shrinks the contents rect on every side; a margin of 4 on a 100×20 contents rect
    // leaves 92×12.
    dc.drawText(contentsRect().adjusted(m, m, -m, -m), flags, text());
}

} // namespace vantel
