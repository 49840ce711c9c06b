#pragma once
// The decisions the skinned windows make, apart from the windows so they can be checked
// directly: where the panel goes, which window-menu commands are ours, which colours the
// game's name selects, which face a button shows. Core code: colours are plain 0xAARRGGBB
// integers, the same values as QRgb.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace vantel {

using Argb32 = quint32; // 0xAARRGGBB

// Top-left corner of a back dialog of the given size: x = (right - w) / 2 and
// y = (bottom - h) / 2, where right and bottom are the work area's exclusive edges
// (x + width, y + height) and each half is truncated toward zero. The work area's own left
// and top are deliberately not used.
QPoint BackDialogPosition(const QRect& workArea, const QSize& size);

// Skin images come drawn at two scales: <id>.png for a device pixel ratio of 1 and <id>@2x.png
// for every ratio above it (at 1.25 or 1.75 the 2x picture, drawn down by the painter, is
// sharper than the 1x one drawn up). Returns 1 or 2.
int SkinImageScale(double devicePixelRatio);

// Where the window system cannot blend per-pixel alpha (X11 without a compositor), a panel
// takes the shape of its artwork instead: the pixels whose alpha is at least this, so the soft
// edges are cut half-way through.
inline constexpr int kShapeAlphaThreshold = 128;

// The pixels whose alpha is at least threshold, as one-pixel-high runs, top row first and left
// to right within a row. pixels holds height rows of width 0xAARRGGBB values (premultiplied or
// not: only the alpha is read), each row pixelsPerLine values after the one before.
std::vector<QRect> OpaqueRuns(const Argb32* pixels, QSize size, qsizetype pixelsPerLine,
                              int threshold);

// Window-menu commands, with the numbers the launcher's buttons send.
inline constexpr int kScMinimize = 0xF020;
inline constexpr int kScRestore = 0xF120;

enum class SystemCommandAction { None, Minimise, Restore };

// The command is compared whole: a value with any of its low four bits set (0xF122) is
// neither minimise nor restore.
SystemCommandAction ClassifySystemCommand(int command);

// The fore dialog's key colour: mid grey for "tavo", black for every other game.
Argb32 ForeKeyColour(const QString& gameName);

// A transparent label's text colour: the label's own default for "tavo", white otherwise.
Argb32 LabelTextColour(const QString& gameName, Argb32 defaultColour);

enum class ButtonFace {
    Standard,
    StandardPressed,
    StandardHover,
    Alternate,
    AlternatePressed,
    AlternateHover,
    Grey,
};

// The disabled look wins; then pressed, then hover, each from the image set that
// showAlternate selects.
ButtonFace ChooseButtonFace(bool disabledLook, bool pressed, bool hover, bool showAlternate);

} // namespace vantel
