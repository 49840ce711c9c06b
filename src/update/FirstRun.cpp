#include "update/FirstRun.h"

#include "platform/FileMode.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vantel {

namespace {

std::function<PinResult(const QString&)>& Pinner() {
    static std::function<PinResult(const QString&)> pinner;
    return pinner;
}

std::optional<QString> ShortcutPath(ShortcutFolder folder) {
    const auto path = ShortcutFolderPath(folder);
    if (!path || path->isEmpty())
        return std::nullopt;
    return QDir(*path).filePath(QString::fromUtf16(kShortcutFileName));
}

} // namespace

bool WantsShortcuts(const QString& recordedVersion, const QString& ownVersion) {
    return recordedVersion != ownVersion;
}

std::optional<QString> ShortcutFolderPath(ShortcutFolder folder) {
    switch (folder) {
    case ShortcutFolder::Desktop:
        return DesktopFolder();
    case ShortcutFolder::CommonPrograms:
        return SystemApplicationsFolder();
    }
    return std::nullopt;
}

bool ShortcutExists(ShortcutFolder folder) {
    const auto path = ShortcutPath(folder);
    return path && QFileInfo(*path).isFile();
}

QString DesktopExecArgument(const QString& program) {
    // Quoting: inside double quotes, '"', '`', '$' and '\' take a backslash; '%' is doubled
    // because field codes are expanded in quoted arguments too.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    // The value is a string, whose own escapes are undone before the quoting is read: every
    // backslash is doubled and control characters are written as escapes.
    QString value;
    for (const QChar c : quoted) {
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n')
            value += QStringLiteral("\\n");
        else if (c == u'\t')
            value += QStringLiteral("\\t");
        else if (c == u'\r')
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

QByteArray DesktopEntryFor(const QString& executable) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Vantel\n"
                          "Exec=%1\n"
                          "Icon=\n"
                          "Terminal=false\n")
        .arg(DesktopExecArgument(executable))
        .toUtf8();
}

bool CreateShortcut(ShortcutFolder folder) {
    const auto path = ShortcutPath(folder);
    if (!path || !QFileInfo(QFileInfo(*path).absolutePath()).isDir())
        return false;
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray entry = DesktopEntryFor(ExecutablePath());
    // Desktops start only entries marked executable that lie outside the system folders.
    file.setPermissions(QtPermissions(kExecutableMode));
    if (file.write(entry) != entry.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

PinResult PinToTaskbar(const QString& entryPath) {
    if (Pinner())
        return Pinner()(entryPath);
    return PinResult::NotSupported;
}

void SetTaskbarPinner(std::function<PinResult(const QString& entryPath)> pinner) {
    Pinner() = std::move(pinner);
}

void FirstRunAfterUpdate(const QString& recordedVersion, const QString& ownVersion) {
    if (!WantsShortcuts(recordedVersion, ownVersion))
        return;

    // Started from the desktop folder itself: an entry there would only duplicate the launcher.
    const auto desktop = ShortcutFolderPath(ShortcutFolder::Desktop);
    const bool runsFromDesktop =
        desktop && QDir::cleanPath(QDir::currentPath()) == QDir::cleanPath(*desktop);
    // Best effort, both: a folder without rights (the system's, usually) is passed over.
    if (!runsFromDesktop && !ShortcutExists(ShortcutFolder::Desktop))
        (void)CreateShortcut(ShortcutFolder::Desktop);

    (void)CreateShortcut(ShortcutFolder::CommonPrograms);
    if (ShortcutExists(ShortcutFolder::CommonPrograms)) {
        if (const auto entry = ShortcutPath(ShortcutFolder::CommonPrograms))
            PinToTaskbar(*entry);
    }
}

} // namespace vantel
