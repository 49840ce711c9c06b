#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantel {

std::optional<QString> DocumentsFolder() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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

std::optional<QString> SystemApplicationsFolder() {
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    const QString first = dataDirs.section(QLatin1Char(':'), 0, 0);
    if (first.isEmpty())
        return std::nullopt;
    return QDir(first).filePath(QStringLiteral("applications"));
}

QString ExecutablePath() {
    return QCoreApplication::applicationFilePath();
}

QString ApplicationName() {
    return QFileInfo(ExecutablePath()).completeBaseName();
}

} // namespace vantel
