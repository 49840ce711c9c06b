// The shape the panel's window takes without a compositor is in logical pixels, whichever
// picture of the artwork the screen got.
#include "skin/AlphaShape.h"

#include "skin/PngImage.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

qint64 Area(const QRegion& region) {
    qint64 area = 0;
    for (const QRect& rect : region)
        area += qint64(rect.width()) * rect.height();
    return area;
}

TEST(AlphaShapeOfThePanel, CutsTheTwoTimesPictureWhereTheOneTimesPictureIsCut) {
    const QImage oneTimes = LoadPngImage(133, 1.0);
    const QImage twoTimes = LoadPngImage(133, 2.0);
    ASSERT_EQ(twoTimes.devicePixelRatio(), 2.0);
    const QRegion one = AlphaShape(oneTimes);
    const QRegion two = AlphaShape(twoTimes);
    ASSERT_FALSE(one.isEmpty());
    EXPECT_TRUE(QRect(QPoint(0, 0), oneTimes.size()).contains(two.boundingRect()))
        << "the shape reaches outside the 935 x 555 window";
    // The two pictures are drawn apart, so their soft edges round apart here and there: at most
    // one pixel in two hundred of the shape may differ.
    EXPECT_LE(Area(one.xored(two)) * 200, Area(one));
}

} // namespace
