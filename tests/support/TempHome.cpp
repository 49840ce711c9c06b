#include "TempHome.h"

#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantel::test {

std::vector<std::pair<QByteArray, QString>> HomeVariables(const QString& home) {
    return {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + QStringLiteral("/.config")},
        {"XDG_DATA_HOME", home + QStringLiteral("/.local/share")},
        {"XDG_CACHE_HOME", home + QStringLiteral("/.cache")},
        {"XDG_RUNTIME_DIR", home + QStringLiteral("/runtime")},
        // Stands for the system's shared data folder.
        {"XDG_DATA_DIRS", home + QStringLiteral("/system-share")},
        // The single-instance lock is one per user and game, whatever the folders.
        {kInstanceScopeVariable, home},
    };
}

void MakeHomeFolders(const QString& home) {
    QDir(home).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(home).mkpath(QStringLiteral(".config"));
    // A desktop session has its Desktop folder; the launcher never makes one.
    QDir(home).mkpath(QStringLiteral("Desktop"));
}

TempHome::TempHome() {
    for (const auto& [name, value] : HomeVariables(m_dir.path()))
        m_environment.set(name.constData(), value.toUtf8());
    MakeHomeFolders(m_dir.path());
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
