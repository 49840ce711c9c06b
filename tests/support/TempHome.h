#pragma once
// A throw-away HOME with its own XDG folders, so tests never touch the real user's files.
#include "QtPrinters.h"
#include "ScopedEnvironment.h"

#include <QString>
#include <QTemporaryDir>

namespace vantel::test {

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
    void set(const char* name, const QString& value);

    QTemporaryDir m_dir;
    ScopedEnvironment m_environment;
};

// Writes bytes to path, making its folders; returns false on failure.
bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

} // namespace vantel::test
