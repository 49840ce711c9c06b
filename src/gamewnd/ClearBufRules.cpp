/*
 * Holds the cache cleaner's rules as plain functions. The typed "yes" gates the button, every key
 * ending and every clearing. The dialog units of the cleaner's template are scaled to pixels by
 * the font's base units.
 */
#include "gamewnd/ClearBufRules.h"

#include <Qt>

namespace vantel {

namespace {

// Windows' MulDiv: value * numerator / denominator rounded half away from zero.
int ScaleRounded(int value, int numerator, int denominator) {
    // The product is held in 64 bits so value times numerator cannot overflow int. Integer
    // division truncates toward zero, so adding or subtracting half rounds ties away from zero:
    // 259/4 = 64.75 gives 65, and -10/4 gives -3.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

} // namespace

bool IsClearConfirmed(const QString& editText) {
    return editText == QLatin1String(kClearConfirmation);
}

ClearPasses DecideClearPasses(const QString& editText, bool browserBoxChecked,
                              bool flashBoxChecked) {
    // Without the confirming text both passes stay false, whatever the boxes say.
    if (!IsClearConfirmed(editText))
        return {};
    return {browserBoxChecked, flashBoxChecked};
}

ClearDialogEnd EndForKey(int key, const QString& editText) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return IsClearConfirmed(editText) ? ClearDialogEnd::ClearThenClose : ClearDialogEnd::Close;
    case Qt::Key_Escape:
        return ClearDialogEnd::Close;
    default:
        return ClearDialogEnd::Stay;
    }
}

ClearDialogEnd EndForButton(const QString& editText) {
    return IsClearConfirmed(editText) ? ClearDialogEnd::ClearThenClose : ClearDialogEnd::Stay;
}

DialogBaseUnits DialogBaseUnitsFor(int widthOfTheLetters, int lineHeight) {
    // For example, letters 364 px wide give 364/26 = 14, then (14+1)/2 = 7 px across. The line
    // height is used unchanged as y.
    return {(widthOfTheLetters / 26 + 1) / 2, lineHeight};
}

QRect DialogUnitsToPixels(const QRect& units, DialogBaseUnits base) {
    return {ScaleRounded(units.x(), base.x, 4), ScaleRounded(units.y(), base.y, 8),
            ScaleRounded(units.width(), base.x, 4), ScaleRounded(units.height(), base.y, 8)};
}

QSize DialogUnitsToPixels(const QSize& units, DialogBaseUnits base) {
    return {ScaleRounded(units.width(), base.x, 4), ScaleRounded(units.height(), base.y, 8)};
}

} // namespace vantel
