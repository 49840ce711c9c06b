#include "skin/SkinRules.h"

#include "config/RemoteConfig.h"

namespace vantel {

QPoint BackDialogPosition(const QRect& workArea, const QSize& size) {
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    // C++ integer division truncates toward zero, as the placement requires.
    return {(right - size.width()) / 2, (bottom - size.height()) / 2};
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
