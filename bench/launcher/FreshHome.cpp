/*
 * Builds the environment a run's program starts in. It makes the folders under home and points
 * HOME, the XDG variables and TMPDIR at them. Then it sets or clears the offscreen platform, the
 * start-up trace and the sandbox switch. Everything else is copied from this process's
 * environment.
 */
#include "FreshHome.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace vantel::bench::startup {

QProcessEnvironment FreshEnvironment(const QString& home, bool onDisplay, bool startupTrace) {
    // mkpath makes missing parents too, so .local comes with .local/share and .local/state, and
    // folders already there are kept.
    for (const char* folder : {"runtime", ".config", ".local/share", ".local/state", ".cache",
                               "tmp", "Desktop", "Documents"})
        QDir(home).mkpath(QString::fromLatin1(folder));
    // Owner-only, as the XDG base directory rules ask of XDG_RUNTIME_DIR (mode 0700).
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    // Offscreen runs also lose DISPLAY and WAYLAND_DISPLAY, so the program cannot reach the
    // benchmark's own screen.
    if (!onDisplay) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    if (startupTrace)
        env.insert(QStringLiteral("VANTEL_STARTUP_TRACE"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("VANTEL_STARTUP_TRACE"));
    // Chromium refuses to run its sandbox as root.
    if (geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

} // namespace vantel::bench::startup
