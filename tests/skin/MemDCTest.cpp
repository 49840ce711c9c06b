/*
 * Tests ns_gdiBtn::CMemDC, a painter opened on a target QPainter and a rectangle: drawing goes to
 * an offscreen buffer, and the covered rectangle is copied to the target when the context is
 * destroyed. The parameterised cases check the covered rectangle, in the target's logical
 * coordinates, and the device pixels the copy replaces. They cover a given rectangle, a null
 * rectangle with and without a clip, and a translated target. A second test checks that drawing
 * coordinates match the target's.
 */
#include "skin/MemDC.h"

#include "CaseName.h"
#include "SkinFixtures.h"

#include <gtest/gtest.h>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

constexpr QRgb kTargetColour = qRgba(0, 0, 255, 255);
constexpr QRgb kDrawnColour = qRgba(255, 0, 0, 255);
const QSize kTargetSize(40, 30);

struct MemDCCase {
    const char* name;
    QRect open;          // the rectangle given; null = none
    QRect targetClip;    // null = the target does not clip
    QPoint targetOrigin; // the target's translation
    QRect covered;       // the covered rectangle, in the target's logical coordinates
    QRect changed;       // the device pixels the copy replaces
};

class MemDCCover : public testing::TestWithParam<MemDCCase> {};

// Fills far beyond the rectangle inside the context: what reaches the target is exactly the
// covered rectangle, and only once the context is closed.
TEST_P(MemDCCover, CopiesTheCoveredRectangleOnClose) {
    const MemDCCase& row = GetParam();
    QImage target = Filled(kTargetSize, kTargetColour);
    QPainter painter(&target);
    // Translation and clip are set before the context opens, so it can read them from the painter.
    painter.translate(row.targetOrigin);
    if (!row.targetClip.isNull())
        painter.setClipRect(row.targetClip);
    {
        // Lives until the closing brace; the copy to the target happens when it is destroyed.
        ns_gdiBtn::CMemDC dc(&painter, row.open);
        EXPECT_EQ(dc.coveredRect(), row.covered);
        dc.fillRect(QRect(-100, -100, 400, 400), QColor::fromRgba(kDrawnColour));
        EXPECT_EQ(target, Filled(kTargetSize, kTargetColour)) << "reached the target early";
    }
    // Ends the painter before the pixels are read, so nothing is left pending on the image.
    painter.end();
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            ASSERT_EQ(Argb{target.pixel(x, y)},
                      Argb{row.changed.contains(x, y) ? kDrawnColour : kTargetColour})
                << x << "," << y;
}

// Worked case: with origin (6, 7) and a null rectangle the whole 40x30 device is covered, which in
// logical terms starts at (0 − 6, 0 − 7) = (−6, −7); the copy still changes device pixels (0, 0)
// to (39, 29).
INSTANTIATE_TEST_SUITE_P(
    Rectangles, MemDCCover,
    testing::Values(MemDCCase{.name = "given_rectangle",
                              .open = {5, 4, 10, 6},
                              .targetClip = {},
                              .targetOrigin = {},
                              .covered = {5, 4, 10, 6},
                              .changed = {5, 4, 10, 6}},
                    MemDCCase{.name = "all_zero_covers_whole_device",
                              .open = {0, 0, 0, 0},
                              .targetClip = {},
                              .targetOrigin = {},
                              .covered = {0, 0, 40, 30},
                              .changed = {0, 0, 40, 30}},
                    MemDCCase{.name = "all_zero_covers_clip_box",
                              .open = {0, 0, 0, 0},
                              .targetClip = {3, 2, 7, 9},
                              .targetOrigin = {},
                              .covered = {3, 2, 7, 9},
                              .changed = {3, 2, 7, 9}},
                    MemDCCase{.name = "coordinates_follow_target_translation",
                              .open = {0, 0, 10, 5},
                              .targetClip = {},
                              .targetOrigin = {6, 7},
                              .covered = {0, 0, 10, 5},
                              .changed = {6, 7, 10, 5}},
                    MemDCCase{.name = "all_zero_with_translation_covers_device_in_logical_terms",
                              .open = {0, 0, 0, 0},
                              .targetClip = {},
                              .targetOrigin = {6, 7},
                              .covered = {-6, -7, 40, 30},
                              .changed = {0, 0, 40, 30}}),
    CaseName{});

TEST(MemDCDrawing, SameCoordinatesAddressTheSamePixels) {
    QImage target = Filled(kTargetSize, kTargetColour);
    QPainter painter(&target);
    {
        // Covers x 10 to 17 and y 5 to 12 of the target; (12, 9) is inside and (9, 9) just
        // outside.
        ns_gdiBtn::CMemDC dc(&painter, QRect(10, 5, 8, 8));
        dc.fillRect(QRect(12, 9, 1, 1), QColor::fromRgba(kDrawnColour));
    }
    painter.end();
    EXPECT_EQ(Argb{target.pixel(12, 9)}, Argb{kDrawnColour});
    // The rest of the covered rectangle was not drawn: the copy leaves it transparent.
    EXPECT_EQ(Argb{target.pixel(11, 9)}, Argb{qRgba(0, 0, 0, 0)});
    // Outside the covered rectangle the target keeps its blue.
    EXPECT_EQ(Argb{target.pixel(9, 9)}, Argb{kTargetColour});
}

} // namespace
