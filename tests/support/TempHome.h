#pragma once
// A throw-away HOME with its own XDG folders, so tests never touch the real user's files.
#include "QtPrinters.h"
#include "ScopedEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace vantel::test {

// The environment that makes home a user's home: HOME, its own XDG folders, and a
// single-instance scope of its own, so launchers of different homes keep out of each other's
// way. MakeHomeFolders makes what a desktop session has there.
std::vector<std::pair<QByteArray, QString>> HomeVariables(const QString& home);
void MakeHomeFolders(const QString& home);

class TempHome {
public:
    TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString documents() const { return path() + QStringLiteral("/Documents"); }
    QString desktop() const { return path() + QStringLiteral("/Desktop"); }
    // Stands for the system's shared data folder (XDG_DATA_DIRS).
    QString systemData() const { return path() + QStringLiteral("/system-share"); }

private:
    QTemporaryDir m_dir;
    ScopedEnvironment m_environment;
};

// Writes bytes to path, making its folders; returns false on failure.
bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

} // namespace vantel::test
