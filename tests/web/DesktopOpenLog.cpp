#include "DesktopOpenLog.h"

#include "ProcessTools.h"
#include "TempHome.h"

#include <QFile>

namespace vantel::test {

namespace {

constexpr char kLogVariable[] = "VANTEL_TEST_OPEN_LOG";

// Qt looks for xdg-open once per process and keeps the path it found, so the stand-in lives in
// one folder for the whole run; each log says where its calls are written.
QString StandInFolder() {
    static QTemporaryDir folder;
    static const bool written = [] {
        const QString script = folder.path() + QStringLiteral("/xdg-open");
        return WriteFile(script, QByteArrayLiteral(
                                     "#!/bin/sh\n"
                                     "printf '%s\\n' \"$*\" >> \"$VANTEL_TEST_OPEN_LOG\"\n")) &&
               QFile::setPermissions(script,
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }();
    return written ? folder.path() : QString();
}

} // namespace

DesktopOpenLog::DesktopOpenLog() {
    m_environment.set("PATH", (StandInFolder() + QLatin1Char(':')).toLocal8Bit() + qgetenv("PATH"));
    m_environment.set(kLogVariable, (m_dir.path() + QStringLiteral("/opened.log")).toLocal8Bit());
    // Qt would prefer a browser named here, or a desktop's own opener, to xdg-open.
    for (const char* name : {"BROWSER", "DEFAULT_BROWSER", "XDG_CURRENT_DESKTOP",
                             "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DESKTOP_SESSION"})
        m_environment.set(name, std::nullopt);
}

QStringList DesktopOpenLog::opened() const {
    const QString text = QString::fromUtf8(ReadFile(m_dir.path() + QStringLiteral("/opened.log")));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool DesktopOpenLog::WaitForOpened(const QString& address, int timeoutMs) const {
    return WaitFor([&] { return opened().contains(address); }, timeoutMs);
}

void DesktopOpenLog::clear() {
    QFile::remove(m_dir.path() + QStringLiteral("/opened.log"));
}

} // namespace vantel::test
