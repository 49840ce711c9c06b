#pragma once
// A window manager's move that starts where the player pressed. Qt starts a move from where
// the pointer is now; a caption move starts only once the pointer has travelled the drag
// distance (an X window manager's move takes the pointer, and with it the second press of a
// double click), so the window would trail the pointer by that distance for the whole move.
#include <QPoint>

class QWindow;

namespace vantel {

// Asks the X window manager to move window as a drag that began at pressPoint (the press's
// global position in Qt's coordinates): the window keeps the offset the pointer had at the
// press. False where this is not X11 or no window manager offers moves; the caller then
// starts the move otherwise.
bool StartMoveFromPress(QWindow* window, QPoint pressPoint);

// Whether a move has to be asked for at the press itself to keep the press point under the
// pointer: a Wayland compositor moves a window from wherever the pointer is when asked, and a
// client cannot place its windows otherwise.
bool MoveStartsWherePointerIs();

} // namespace vantel
