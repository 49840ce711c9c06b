#include "gamewnd/GameWindowFit.h"

#include "skin/SkinRules.h"

#include <algorithm>

namespace vantel {

QSize GameWindowMinimum(QSize workArea, QSize minimum) {
    return minimum.boundedTo(workArea.expandedTo(QSize(1, 1)));
}

QRect FitIntoWorkArea(const QRect& workArea, QSize size, QSize minimum) {
    if (workArea.isEmpty())
        return QRect(QPoint(), size.expandedTo(minimum));
    const QSize fitted = size.expandedTo(GameWindowMinimum(workArea.size(), minimum))
                             .boundedTo(workArea.size());
    const QPoint centred = BackDialogPosition(workArea, fitted);
    // The centring ignores the work area's left and top, so a panel on the left or at the top
    // (or a screen right of another) can leave the window partly off it.
    const int x = std::clamp(centred.x(), workArea.left(), workArea.right() + 1 - fitted.width());
    const int y = std::clamp(centred.y(), workArea.top(), workArea.bottom() + 1 - fitted.height());
    return QRect(QPoint(x, y), fitted);
}

} // namespace vantel
