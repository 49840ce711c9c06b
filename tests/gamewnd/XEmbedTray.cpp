/*
 * Runs trayer as a child process for as long as the object lives: Start reports NotInstalled if it
 * does not launch within ten seconds, Up once Qt sees a system tray, and NoTrayAppeared otherwise;
 * the destructor terminates it and kills it if it is still running ten seconds later.
 */
#include "XEmbedTray.h"

#include "ProcessTools.h"

#include <QSystemTrayIcon>

namespace vantel::test {

XEmbedTray::~XEmbedTray() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
}

XEmbedTray::Outcome XEmbedTray::Start() {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "request",
                               "--height", "32", "--SetDockType", "true"});
    if (!m_process.waitForStarted(10000))
        return Outcome::NotInstalled;
    return WaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 20000)
               ? Outcome::Up
               : Outcome::NoTrayAppeared;
}

} // namespace vantel::test
