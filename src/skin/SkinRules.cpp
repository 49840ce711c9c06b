/*
 * Implements the skin decisions as plain functions of their inputs, with no widget state, so each
 * one can be called from the windows or checked on its own.
 */
#include "skin/SkinRules.h"

#include "config/RemoteConfig.h"

namespace vantel {

QPoint BackDialogPosition(const QRect& workArea, const QSize& size) {
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    // C++ integer division truncates toward zero, as the placement requires.
    return {(right - size.width()) / 2, (bottom - size.height()) / 2};
}

int SkinImageScale(double devicePixelRatio) {
    return devicePixelRatio > 1.0 ? 2 : 1;
}

std::vector<QRect> OpaqueRuns(const Argb32* pixels, QSize size, qsizetype pixelsPerLine,
                              int threshold) {
    std::vector<QRect> runs;
    // Null pixels, an empty size or rows shorter than the width give no runs.
    if (!pixels || size.isEmpty() || pixelsPerLine < size.width())
        return runs;
    for (int y = 0; y < size.height(); ++y) {
        const Argb32* row = pixels + y * pixelsPerLine;
        int start = -1;
        // Running x one past the width closes a run that reaches the row's end; alpha values [0,
        // 200, 255, 0] at threshold 128 give one run at x 1 with width 2.
        for (int x = 0; x <= size.width(); ++x) {
            const bool inside = x < size.width() && int(row[x] >> 24) >= threshold;
            if (inside && start < 0) {
                start = x;
            } else if (!inside && start >= 0) {
                runs.emplace_back(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return runs;
}

SystemCommandAction ClassifySystemCommand(int command) {
    if (command == kScMinimize)
        return SystemCommandAction::Minimise;
    if (command == kScRestore)
        return SystemCommandAction::Restore;
    return SystemCommandAction::None;
}

Argb32 ForeKeyColour(const QString& gameName) {
    return IsTavoGame(gameName) ? 0xFF808080u : 0xFF000000u;
}

Argb32 LabelTextColour(const QString& gameName, Argb32 defaultColour) {
    return IsTavoGame(gameName) ? defaultColour : 0xFFFFFFFFu;
}

ButtonFace ChooseButtonFace(bool disabledLook, bool pressed, bool hover, bool showAlternate) {
    if (disabledLook)
        return ButtonFace::Grey;
    if (pressed)
        return showAlternate ? ButtonFace::AlternatePressed : ButtonFace::StandardPressed;
    if (hover)
        return showAlternate ? ButtonFace::AlternateHover : ButtonFace::StandardHover;
    return showAlternate ? ButtonFace::Alternate : ButtonFace::Standard;
}

} // namespace vantel
