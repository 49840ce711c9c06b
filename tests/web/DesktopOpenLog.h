#pragma once
// A stand-in xdg-open first on PATH while it lives: whatever the launcher or the web engine
// hands to the desktop is written to a log instead of reaching the player's programs.
#include "ScopedEnvironment.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vantel::test {

class DesktopOpenLog {
public:
    DesktopOpenLog();
    DesktopOpenLog(const DesktopOpenLog&) = delete;
    DesktopOpenLog& operator=(const DesktopOpenLog&) = delete;

    // The arguments of every call so far, one line each, in the order they were written.
    QStringList opened() const;
    // Waits until address has been opened; false after timeoutMs.
    bool WaitForOpened(const QString& address, int timeoutMs) const;
    void clear();

private:
    QTemporaryDir m_dir;
    ScopedEnvironment m_environment;
};

} // namespace vantel::test
