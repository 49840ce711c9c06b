/*
 * Asks the exit question with the configured MessageText and ExitName. The box is owned by owner,
 * or by the launcher's back dialog when owner is null. Only OK closes that back dialog and returns
 * true.
 */
#include "gamewnd/ConfirmExit.h"

#include "config/RemoteConfig.h"
#include "platform/MessageBox.h"

#include <QWidget>

namespace vantel {

bool ConfirmExit(QWidget* owner, QWidget* launcherBack) {
    const MessageAnswer answer =
        ShowMessageBox(owner ? owner : launcherBack, RemoteConfig.MessageText,
                       RemoteConfig.ExitName, MessageButtons::OkCancel, MessageIcon::Warning);
    if (answer != MessageAnswer::Ok)
        return false;
    if (launcherBack)
        launcherBack->close();
    return true;
}

} // namespace vantel
