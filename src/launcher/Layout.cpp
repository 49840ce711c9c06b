/*
 * Turns the configuration's text edges into control rectangles and finds a button's entry in the
 * layout table; member pointers pick each rectangle's four edge fields, so one routine serves all
 * eight.
 */
#include "launcher/Layout.h"

#include "config/LeadingInteger.h"

#include <algorithm>
#include <array>

namespace vantel {

namespace {

constexpr long long kLimit = 1 << 20;

using R = RemoteConfigValues;
using Edges = std::array<QString R::*, 4>; // left, top, right, bottom

// Row k - 1 holds rectangle k's four fields, so ConfiguredRect indexes it with n - 1.
constexpr std::array<Edges, 8> kRectFields = {{
    {&R::RECT1_L, &R::RECT1_T, &R::RECT1_R, &R::RECT1_B},
    {&R::RECT2_L, &R::RECT2_T, &R::RECT2_R, &R::RECT2_B},
    {&R::RECT3_L, &R::RECT3_T, &R::RECT3_R, &R::RECT3_B},
    {&R::RECT4_L, &R::RECT4_T, &R::RECT4_R, &R::RECT4_B},
    {&R::RECT5_L, &R::RECT5_T, &R::RECT5_R, &R::RECT5_B},
    {&R::RECT6_L, &R::RECT6_T, &R::RECT6_R, &R::RECT6_B},
    {&R::RECT7_L, &R::RECT7_T, &R::RECT7_R, &R::RECT7_B},
    {&R::RECT8_L, &R::RECT8_T, &R::RECT8_R, &R::RECT8_B},
}};

} // namespace

QRect ConfiguredRect(const RemoteConfigValues& c, int n) {
    // An n outside 1..8, such as 0 or 9, falls to row kBrowserRectIndex - 1, the browser's
    // rectangle.
    const Edges& edges = kRectFields[n >= 1 && n <= 8 ? n - 1 : kBrowserRectIndex - 1];
    const long long left = ParseLeadingInteger(c.*edges[0]);
    const long long top = ParseLeadingInteger(c.*edges[1]);
    const long long right = ParseLeadingInteger(c.*edges[2]);
    const long long bottom = ParseLeadingInteger(c.*edges[3]);
    // Computed in 64 bits and kept within what a window system can place: huge edges must
    // not overflow into a negative size or off every coordinate range.
    const auto clampPosition = [](long long v) {
        return static_cast<int>(std::clamp(v, -kLimit, kLimit));
    };
    const auto clampSize = [](long long v) { return static_cast<int>(std::clamp(v, 0LL, kLimit)); };
    // Example: L "50" and R "20" give a width of -30, clamped to 0; a difference of 3000000 is cut
    // to 1048576.
    return QRect(clampPosition(left), clampPosition(top), clampSize(right - left),
                 clampSize(bottom - top));
}

const LauncherButton* FindLauncherButton(int controlId) {
    for (const LauncherButton& button : kLauncherButtons) {
        if (button.controlId == controlId)
            return &button;
    }
    // A linear scan; ids absent from the table, such as kIdBrowser or kIdFlash, end here.
    return nullptr;
}

} // namespace vantel
