#pragma once
// Small real parts for the skin tests: a window with a known picture, fixture images drawn
// here, what a window really shows on the screen, and a scoped game name.
#include "PixelTolerance.h"
#include "QtPrinters.h"

#include <initializer_list>
#include <ostream>
#include <QImage>
#include <QRgb>
#include <QString>
#include <QWidget>

namespace vantel::test {

// A top-level window that paints one opaque colour all over.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QRgb colour, QSize size = {120, 80});
    void setColour(QRgb colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_colour;
};

// A premultiplied image one row high, from premultiplied pixels left to right.
QImage PixelRow(std::initializer_list<QRgb> pixels);
// A premultiplied image of one colour.
QImage Filled(QSize size, QRgb premultiplied);

// What the window shows: its backing store as the window system would get it. The offscreen
// platform keeps no alpha there; see Rendered() for translucent windows.
QImage OnScreen(QWidget* window);
// The window's own painting, children included, with its alpha.
QImage Rendered(QWidget* window);

// Shows a top-level window and waits until it is exposed.
bool ShowAndExpose(QWidget* window);

struct Argb {
    QRgb value;
    bool operator==(const Argb& other) const { return value == other.value; }
};
inline void PrintTo(const Argb& pixel, std::ostream* out) {
    *out << "rgba(" << qRed(pixel.value) << ", " << qGreen(pixel.value) << ", "
         << qBlue(pixel.value) << ", " << qAlpha(pixel.value) << ")";
}

} // namespace vantel::test
