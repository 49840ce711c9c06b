#include "TempHome.h"

#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantel::test {

TempHome::TempHome() {
    const QString home = m_dir.path();
    set("HOME", home);
    set("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    set("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    set("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    set("XDG_RUNTIME_DIR", home + QStringLiteral("/runtime"));
    set("XDG_DATA_DIRS", systemData());
    // The single-instance lock is one per user and game, whatever the folders: each home is a
    // scope of its own, so tests running side by side keep out of each other's way.
    set(kInstanceScopeVariable, home);
    QDir(home).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(home).mkpath(QStringLiteral(".config"));
    // A desktop session has its Desktop folder; the launcher never makes one.
    QDir(home).mkpath(QStringLiteral("Desktop"));
}

void TempHome::set(const char* name, const QString& value) {
    m_environment.set(name, value.toUtf8());
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vantel::test
