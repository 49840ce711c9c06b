#include "launcher/Layout.h"

#include "config/LeadingInteger.h"
#include "config/RemoteConfig.h"

#include <algorithm>
#include <array>

namespace vantel {

namespace {
constexpr long long kLimit = 1 << 20;
} // namespace

QRect ConfiguredRect(const RemoteConfigValues& c, int n) {
    using Edges = std::array<const QString*, 4>;
    static constexpr auto pick = [](const RemoteConfigValues& r, int index) -> Edges {
        switch (index) {
        case 1:
            return {&r.RECT1_L, &r.RECT1_T, &r.RECT1_R, &r.RECT1_B};
        case 2:
            return {&r.RECT2_L, &r.RECT2_T, &r.RECT2_R, &r.RECT2_B};
        case 3:
            return {&r.RECT3_L, &r.RECT3_T, &r.RECT3_R, &r.RECT3_B};
        case 4:
            return {&r.RECT4_L, &r.RECT4_T, &r.RECT4_R, &r.RECT4_B};
        case 5:
            return {&r.RECT5_L, &r.RECT5_T, &r.RECT5_R, &r.RECT5_B};
        case 6:
            return {&r.RECT6_L, &r.RECT6_T, &r.RECT6_R, &r.RECT6_B};
        case 7:
            return {&r.RECT7_L, &r.RECT7_T, &r.RECT7_R, &r.RECT7_B};
        default:
            return {&r.RECT8_L, &r.RECT8_T, &r.RECT8_R, &r.RECT8_B};
        }
    };
    const Edges edges = pick(c, n);
    const long long left = ParseLeadingInteger(*edges[0]);
    const long long top = ParseLeadingInteger(*edges[1]);
    const long long right = ParseLeadingInteger(*edges[2]);
    const long long bottom = ParseLeadingInteger(*edges[3]);
    // Computed in 64 bits and kept within what a window system can place: huge edges must
    // not overflow into a negative size or off every coordinate range.
    const auto clampPosition = [](long long v) {
        return static_cast<int>(std::clamp(v, -kLimit, kLimit));
    };
    const auto clampSize = [](long long v) { return static_cast<int>(std::clamp(v, 0LL, kLimit)); };
    return QRect(clampPosition(left), clampPosition(top), clampSize(right - left),
                 clampSize(bottom - top));
}

} // namespace vantel
