/*
 * Checks ApplyColorMatrix on single pixels and on a whole image. Each parameterised case wraps one
 * premultiplied pixel in a one-pixel row, runs it through a matrix and compares the premultiplied
 * result, so together the cases pin down that the matrix works on straight colour, as a row vector
 * times the matrix, and that the result is premultiplied again.
 */
#include "skin/ColorMatrix.h"

#include "CaseName.h"
#include "SkinFixtures.h"

#include <gtest/gtest.h>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// Identity except that red is taken from green: tells the row-vector convention (a colour
// times the matrix) from the transposed one.
constexpr ColorMatrix kGreenIntoRed{{
    {0, 0, 0, 0, 0},
    {1, 1, 0, 0, 0},
    {0, 0, 1, 0, 0},
    {0, 0, 0, 1, 0},
    {0, 0, 0, 0, 1},
}};

// Scales only alpha: opaque white comes out with alpha 255 * 0.4 = 102, and premultiplying again
// brings each colour channel to 102 as well.
constexpr ColorMatrix kAlphaTimesPointFour{{
    {1, 0, 0, 0, 0},
    {0, 1, 0, 0, 0},
    {0, 0, 1, 0, 0},
    {0, 0, 0, 0.4f, 0},
    {0, 0, 0, 0, 1},
}};

// Both pixels are premultiplied, so the half-transparent cases show whether the function
// unpremultiplies first: 64 at alpha 128 is a straight red of about 127.
struct MatrixCase {
    const char* name;
    ColorMatrix matrix;
    QRgb in;       // premultiplied
    QRgb expected; // premultiplied
};

class ColorMatrixPixel : public testing::TestWithParam<MatrixCase> {};

TEST_P(ColorMatrixPixel, TransformsStraightColourAndPremultipliesAgain) {
    const MatrixCase& row = GetParam();
    const QImage out = ApplyColorMatrix(PixelRow({row.in}), row.matrix);
    ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(out.size(), QSize(1, 1));
    EXPECT_EQ(Argb{out.pixel(0, 0)}, Argb{row.expected});
}

// In the row-vector case, red = 10 * 0 + 200 * 1 (row one, column zero) = 200, while green and
// blue keep their values; the transposed convention would give a different red.
INSTANTIATE_TEST_SUITE_P(
    Pixels, ColorMatrixPixel,
    testing::Values(MatrixCase{"hover_keeps_transparent_pixel_transparent", kHoverMatrix,
                               qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},
                    MatrixCase{"hover_brightens_opaque_pixel", kHoverMatrix,
                               qRgba(100, 100, 100, 255), qRgba(163, 163, 163, 255)},
                    MatrixCase{"hover_saturates_at_full_scale", kHoverMatrix,
                               qRgba(200, 50, 0, 255), qRgba(255, 88, 13, 255)},
                    MatrixCase{"hover_works_on_straight_colour_of_half_transparent_pixel",
                               kHoverMatrix, qRgba(64, 32, 0, 128), qRgba(102, 54, 6, 128)},
                    MatrixCase{"grey_keeps_transparent_pixel_transparent", kGreyMatrix,
                               qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},
                    MatrixCase{"grey_weights_opaque_channels", kGreyMatrix, qRgba(200, 100, 0, 255),
                               qRgba(119, 119, 119, 255)},
                    MatrixCase{"grey_keeps_alpha_of_half_transparent_pixel", kGreyMatrix,
                               qRgba(100, 50, 20, 128), qRgba(62, 62, 62, 128)},
                    MatrixCase{"colour_is_a_row_vector_times_the_matrix", kGreenIntoRed,
                               qRgba(10, 200, 30, 255), qRgba(200, 200, 30, 255)},
                    MatrixCase{"alpha_column_scales_alpha_and_premultiplied_colour",
                               kAlphaTimesPointFour, qRgba(255, 255, 255, 255),
                               qRgba(102, 102, 102, 102)}),
    CaseName{});

// Every pixel of a filled 7 x 3 image must match the one-pixel grey result, and the input must
// keep its colour.
TEST(ColorMatrixImage, TransformsEveryPixelAndKeepsTheSize) {
    const QImage in = Filled({7, 3}, qRgba(200, 100, 0, 255));
    const QImage out = ApplyColorMatrix(in, kGreyMatrix);
    ASSERT_EQ(out.size(), in.size());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(Argb{out.pixel(x, y)}, Argb{qRgba(119, 119, 119, 255)}) << x << "," << y;
    EXPECT_EQ(Argb{in.pixel(0, 0)}, Argb{qRgba(200, 100, 0, 255)}) << "the input is left alone";
}

} // namespace
