#pragma once
// Skin images, looked up by their numeric id in the resources (:/PNG/<id>) and decoded once.
#include <QImage>

namespace vantel {

// Decodes PNG resource id into premultiplied ARGB pixels. A missing or broken resource gives
// a null image, which measures 0 by 0 and draws nothing.
QImage LoadPngImage(int id);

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
    // Releases what the object held, then decodes PNG resource id. Returns true when a bitmap
    // was decoded; false leaves the object empty.
    bool Load(int id);
};

} // namespace vantel
