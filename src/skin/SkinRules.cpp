#include "skin/SkinRules.h"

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

bool IsTavoGame(const QString& gameName) {
    return gameName == QLatin1String("tavo");
}

QRgb ForeKeyColour(const QString& gameName) {
    return IsTavoGame(gameName) ? qRgb(0x80, 0x80, 0x80) : qRgb(0, 0, 0);
}

QRgb LabelTextColour(const QString& gameName, QRgb defaultColour) {
    return IsTavoGame(gameName) ? defaultColour : qRgb(0xFF, 0xFF, 0xFF);
}

} // namespace vantel
