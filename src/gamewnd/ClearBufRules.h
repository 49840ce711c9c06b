#pragma once
// The decisions of the cache cleaner, apart from its dialog: when its button is live, which
// passes a confirmed clearing runs, how a key or the button ends the dialog, and where its
// controls go. Core code: no widgets.
#include <array>
#include <QRect>
#include <QSize>
#include <QString>

namespace vantel {

// The word the player types to confirm: exactly this, case-sensitive, nothing trimmed.
inline constexpr char kClearConfirmation[] = "yes";
bool IsClearConfirmed(const QString& editText);

// The passes of one clearing, run in this order: the HTTP cache (mode 0), then the cookies
// (mode 1).
struct ClearPasses {
    bool httpCache = false;
    bool cookies = false;
    bool operator==(const ClearPasses&) const = default;
};

// The browser box asks for the HTTP cache, the Flash box for the cookies; nothing runs unless
// the text confirms.
ClearPasses DecideClearPasses(const QString& editText, bool browserBoxChecked,
                              bool flashBoxChecked);

// How the dialog answers a key press or its button.
enum class ClearDialogEnd {
    Stay,           // nothing happens
    Close,          // the dialog ends without clearing
    ClearThenClose, // the checked passes run, then the dialog ends
};

// Enter clears when the text confirms and closes either way; Escape closes; other keys stay.
// key is a Qt::Key value.
ClearDialogEnd EndForKey(int key, const QString& editText);
// The button clears and closes only with a confirmed text (it is disabled otherwise).
ClearDialogEnd EndForButton(const QString& editText);

// Dialog units: a quarter of the font's average character width across, an eighth of its
// height down, so the layout grows with the font.
struct DialogBaseUnits {
    int x = 0; // average character width in pixels
    int y = 0; // character height in pixels
};

// The average width Windows dialogs use: the width of the 52 letters A-Z a-z over 26, halved
// and rounded up.
DialogBaseUnits DialogBaseUnitsFor(int widthOfTheLetters, int lineHeight);
// Dialog units to pixels, rounded to the nearest pixel.
QRect DialogUnitsToPixels(const QRect& units, DialogBaseUnits base);
QSize DialogUnitsToPixels(const QSize& units, DialogBaseUnits base);

// The cleaner's layout in dialog units.
struct ClearBufTemplate {
    static constexpr QSize dialog{240, 106};
    static constexpr QRect browserBox{34, 21, 72, 10}; // control 1021
    static constexpr QRect flashBox{135, 21, 63, 10};  // control 1054
    static constexpr QRect label{33, 42, 165, 23};     // the static text
    static constexpr QRect edit{37, 70, 66, 14};       // control 1055
    static constexpr QRect button{139, 73, 50, 14};    // control 1057
};

} // namespace vantel
