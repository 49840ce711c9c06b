#pragma once
// 5x5 colour matrices in the row-vector convention: a colour is (R, G, B, A, 1) with each
// channel in 0..1 and is multiplied from the left, so row 5 holds the offsets.
#include <array>
#include <QImage>

namespace vantel {

using ColorMatrix = std::array<std::array<float, 5>, 5>;

// Brightens a button face: red, green and blue times 1.5 plus 0.05; alpha unchanged.
inline constexpr ColorMatrix kHoverMatrix{{
    {1.5f, 0, 0, 0, 0},
    {0, 1.5f, 0, 0, 0},
    {0, 0, 1.5f, 0, 0},
    {0, 0, 0, 1, 0},
    {0.05f, 0.05f, 0.05f, 0, 1},
}};

// The disabled look: red, green and blue each become 0.3 R + 0.59 G + 0.11 B.
inline constexpr ColorMatrix kGreyMatrix{{
    {0.3f, 0.3f, 0.3f, 0, 0},
    {0.59f, 0.59f, 0.59f, 0, 0},
    {0.11f, 0.11f, 0.11f, 0, 0},
    {0, 0, 0, 1, 0},
    {0, 0, 0, 0, 1},
}};

// Applies m to every pixel of an image. The matrix works on straight (not premultiplied)
// colours, so each pixel is un-premultiplied, transformed, clamped to 0..1 and premultiplied
// again. The result is premultiplied ARGB32 of the same size.
QImage ApplyColorMatrix(const QImage& premultiplied, const ColorMatrix& m);

} // namespace vantel
