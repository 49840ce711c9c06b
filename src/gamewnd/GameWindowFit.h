#pragma once
// How the game window fits the screen it opens on: never larger than the work area, never
// beyond its edges, so the caption with its buttons and drag surface is always reachable. On a
// small or highly scaled screen (a 1080p laptop at 175 % or 200 % has a work area of about
// 1097 x 617 or 960 x 540 logical pixels) the frame's own minimum does not fit. Core code.
#include <QRect>
#include <QSize>

namespace vantel {

// The least size the window may take on workArea: the frame's minimum (minimum), or the work
// area's side where that is smaller, so the window manager can shrink the window onto it.
QSize GameWindowMinimum(QSize workArea, QSize minimum);

// Where a window of size opens on workArea: the size held between GameWindowMinimum and the
// work area; centred by the work area's right and bottom edges as the launcher panel is
// ((right - w) / 2, truncated), then moved the least distance that brings it inside.
QRect FitIntoWorkArea(const QRect& workArea, QSize size, QSize minimum);

} // namespace vantel
