#include "update/FirstRun.h"

#include "platform/FileMode.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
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

// Writes bytes to path in one step: a crash leaves the old file or the new one.
bool WriteWhole(const QString& path, const QByteArray& bytes, QFileDevice::Permissions mode) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(mode);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// A text as the value of a string key: backslashes and line breaks become escapes, so a title
// can neither break the line nor start a key of its own.
QString DesktopStringValue(const QString& text) {
    QString value;
    for (const QChar c : text) {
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

} // namespace

bool WantsShortcuts(const QString& recordedVersion, const QString& ownVersion) {
    return recordedVersion != ownVersion;
}

std::optional<QString> ShortcutFolderPath(ShortcutFolder folder) {
    switch (folder) {
    case ShortcutFolder::Desktop:
        return DesktopFolder();
    case ShortcutFolder::Applications:
        return UserApplicationsFolder();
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
    // The value is a string, whose own escapes are undone before the quoting is read.
    return DesktopStringValue(quoted);
}

QByteArray DesktopEntryFor(const QString& executable, const QString& title) {
    const QString name = title.isEmpty() ? QString::fromUtf16(kFallbackEntryName) : title;
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Icon=%3\n"
                          "Terminal=false\n"
                          "Categories=Game;\n")
        .arg(DesktopStringValue(name), DesktopExecArgument(executable),
             QString::fromUtf16(kIconName))
        .toUtf8();
}

bool CreateShortcut(ShortcutFolder folder, const QString& title) {
    const auto path = ShortcutPath(folder);
    if (!path)
        return false;
    const QString parent = QFileInfo(*path).absolutePath();
    if (folder == ShortcutFolder::Applications)
        QDir().mkpath(parent); // a fresh account has no ~/.local/share/applications yet
    if (!QFileInfo(parent).isDir())
        return false;
    // Desktops start only entries marked executable that lie outside the system folders.
    return WriteWhole(*path, DesktopEntryFor(ExecutablePath(), title),
                      QtPermissions(kExecutableMode));
}

bool InstallIcon() {
    const auto hicolor = UserHicolorIconsFolder();
    if (!hicolor)
        return false;
    bool all = true;
    for (const int size : kIconSizes) {
        QFile source(QStringLiteral(":/icon/vantel-%1.png").arg(size));
        const QString folder =
            QDir(*hicolor).filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString target =
            QDir(folder).filePath(QString::fromUtf16(kIconName) + QStringLiteral(".png"));
        all = source.open(QIODevice::ReadOnly) && QDir().mkpath(folder) &&
              WriteWhole(target, source.readAll(), QtPermissions(0644)) && all;
    }
    return all;
}

PinResult PinToTaskbar(const QString& entryPath) {
    if (Pinner())
        return Pinner()(entryPath);
    return PinResult::NotSupported;
}

void SetTaskbarPinner(std::function<PinResult(const QString& entryPath)> pinner) {
    Pinner() = std::move(pinner);
}

void FirstRunAfterUpdate(const QString& recordedVersion, const QString& ownVersion,
                         const QString& title) {
    if (!WantsShortcuts(recordedVersion, ownVersion))
        return;

    // The entries name the icon; a new version may bring a new one.
    (void)InstallIcon();

    // Started from the desktop folder itself: an entry there would only duplicate the launcher.
    const auto desktop = ShortcutFolderPath(ShortcutFolder::Desktop);
    const bool runsFromDesktop =
        desktop && QDir::cleanPath(QDir::currentPath()) == QDir::cleanPath(*desktop);
    // Best effort, both: a folder without rights (the system's, usually) is passed over.
    if (!runsFromDesktop && !ShortcutExists(ShortcutFolder::Desktop))
        (void)CreateShortcut(ShortcutFolder::Desktop, title);

    (void)CreateShortcut(ShortcutFolder::Applications, title);
    if (ShortcutExists(ShortcutFolder::Applications)) {
        if (const auto entry = ShortcutPath(ShortcutFolder::Applications))
            PinToTaskbar(*entry);
    }
}

} // namespace vantel
