#pragma once
// Where the launcher's controls go: rectangles read from the configuration as text.
#include <QRect>

namespace vantel {

struct RemoteConfigValues;

// Rectangle n (1..8) of the configuration: x = L, y = T, width R - L, height B - T, each edge
// read with ParseLeadingInteger (text without digits reads 0). Widths and heights that come
// out negative are treated as 0, and every value is kept within +-2^20, so a bad configuration
// hides or misplaces a control instead of breaking the window.
QRect ConfiguredRect(const RemoteConfigValues& config, int n);

// The launcher's buttons: control id, standard image and configuration rectangle, in the
// order they are laid out.
struct LauncherButton {
    int controlId;
    int pngId;
    int rectIndex;
};
inline constexpr LauncherButton kLauncherButtons[] = {
    {1037, 152, 1}, {1038, 144, 2}, {1039, 148, 3}, {1040, 146, 4},
    {1041, 150, 5}, {1042, 154, 6}, {1052, 173, 7},
};
inline constexpr int kBrowserRectIndex = 8;

} // namespace vantel
