#pragma once
// Skin images, looked up by their numeric id in the resources (:/PNG/<id>) and decoded once.
// Each id also comes drawn at twice the size (:/PNG/<id>@2x) for scaled screens.
#include <QImage>
#include <QSize>

namespace vantel {

// The device pixel ratio skin images are chosen for: the primary screen's, where the panel and
// the game window open, read when an image is loaded (1 without a screen). Ask on the GUI
// thread.
qreal SkinPixelRatio();

// Decodes PNG resource id into premultiplied ARGB pixels, drawn for a screen of the given
// device pixel ratio: above 1 the 2x picture (the 1x one where it is missing), with its device
// pixel ratio set to 2 so that it measures and draws at the 1x size in logical pixels. A missing
// or broken resource gives a null image, which measures 0 by 0 and draws nothing. Safe on any
// thread.
QImage LoadPngImage(int id, qreal devicePixelRatio);
// The same for SkinPixelRatio().
QImage LoadPngImage(int id);

// The size an image takes on the screen, in logical pixels: the 1x size for either picture.
QSize LogicalSize(const QImage& image);

// Base of image holders: one decoded bitmap or none.
class CGdiPlusBitmap {
public:
    virtual ~CGdiPlusBitmap() = default;
    const QImage& bitmap() const { return m_bitmap; }
    bool isLoaded() const { return !m_bitmap.isNull(); }

protected:
    QImage m_bitmap;
};

// An image button's picture: loaded from a PNG resource, kept for the life of the button.
class CGdiPlusBitmapResource : public CGdiPlusBitmap {
public:
    // Releases what the object held, then decodes PNG resource id for SkinPixelRatio().
    // Returns true when a bitmap was decoded; false leaves the object empty.
    bool Load(int id);
};

} // namespace vantel
