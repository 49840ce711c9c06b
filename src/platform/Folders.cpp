/*
 * Looks up the user's standard folders through QStandardPaths, answering nothing where Qt reports
 * no location, and names the running executable.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantel {

std::optional<QString> DocumentsFolder() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Only the Documents folder is created here; a path that cannot be made counts as absent, like
    // an empty one.
    if (path.isEmpty() || !QDir().mkpath(path))
        return std::nullopt;
    return path;
}

std::optional<QString> DesktopFolder() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> UserApplicationsFolder() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> UserHicolorIconsFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return std::nullopt;
    // The hicolor path is only composed under the data location, neither created nor checked.
    return QDir(data).filePath(QStringLiteral("icons/hicolor"));
}

QString ExecutablePath() {
    return QCoreApplication::applicationFilePath();
}

QString ApplicationName() {
    // completeBaseName drops only the last suffix, so a file named a.b.c gives a.b.
    return QFileInfo(ExecutablePath()).completeBaseName();
}

} // namespace vantel
