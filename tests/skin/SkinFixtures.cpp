/*
 * Implements the skin-test fixtures: Backdrop repaints its one stored colour, two helpers build
 * premultiplied fixture images, and two capture helpers return what a window shows or paints, both
 * converted to premultiplied ARGB so they compare directly with those fixtures.
 */
#include "SkinFixtures.h"

#include <QPainter>
#include <QScreen>
#include <QTest>

namespace vantel::test {

Backdrop::Backdrop(QRgb colour, QSize size) : m_colour(colour) {
    resize(size);
}

void Backdrop::setColour(QRgb colour) {
    m_colour = colour;
    // Schedules a repaint so the new colour reaches the screen.
    update();
}

void Backdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(m_colour));
}

QImage PixelRow(std::initializer_list<QRgb> pixels) {
    // Pixels are stored as given, so callers pass values that are already premultiplied.
    QImage image(int(pixels.size()), 1, QImage::Format_ARGB32_Premultiplied);
    int x = 0;
    for (QRgb pixel : pixels)
        image.setPixel(x++, 0, pixel);
    return image;
}

QImage Filled(QSize size, QRgb premultiplied) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(premultiplied);
    return image;
}

QImage OnScreen(QWidget* window) {
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Rendered(QWidget* window) {
    return window->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool ShowAndExpose(QWidget* window) {
    window->show();
    // False when the window is not exposed within QTest's default wait.
    return QTest::qWaitForWindowExposed(window);
}

} // namespace vantel::test
