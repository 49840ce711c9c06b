/*
 * Replaces message boxes and the opening of web addresses with lines appended to log files, each
 * only when its variable names a file.
 */
#include "platform/ScriptedDoubles.h"

#include "platform/MessageBox.h"
#include "platform/WebAddress.h"

#include <QFile>

namespace vantel {

static void AppendLine(const QString& path, const QString& line) {
    // Opened anew for each line; a file that cannot be opened loses the line without a word.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

void InstallScriptedDoubles() {
    const QString messageLog = qEnvironmentVariable("VANTEL_SCRIPTED_MESSAGE_LOG");
    if (!messageLog.isEmpty()) {
        const bool cancel =
            qEnvironmentVariable("VANTEL_SCRIPTED_MESSAGE_ANSWER") == QLatin1String("cancel");
        SetMessageBoxResponder([messageLog, cancel](const MessageBoxRequest& request) {
            AppendLine(messageLog, request.caption + QLatin1Char('\t') + request.text);
            // Cancel only for a box with OK and Cancel when the test asked for it; a box with only
            // OK is answered OK.
            return cancel && request.buttons == MessageButtons::OkCancel ? MessageAnswer::Cancel
                                                                         : MessageAnswer::Ok;
        });
    }
    const QString webLog = qEnvironmentVariable("VANTEL_SCRIPTED_WEB_LOG");
    if (!webLog.isEmpty())
        SetWebAddressOpener([webLog](const QString& address) { AppendLine(webLog, address); });
}

} // namespace vantel
