#pragma once
class QWidget;

namespace vantel {

// The exit question shared by the launcher and the game window: OK closes the launcher's back
// dialog, which ends the program's modal run. Returns whether the player confirmed.
bool ConfirmExit(QWidget* owner, QWidget* launcherBack);

} // namespace vantel
