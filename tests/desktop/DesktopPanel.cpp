/*
 * Shared steps of the desktop panel tests: a helper program run with a time limit, the demo site
 * served around each test, the panel shown until its login page has loaded and its start-up
 * sequence ended, and clicks into its window. FirstFrameWatch counts the native windows the back
 * dialog gets, notes whether the login browser existed at its first paint, and screenshots right
 * after that paint.
 */
#include "DesktopPanel.h"

#include "DemoSite.h"
#include "launcher/VantelInfoForeDialog.h"
#include "LauncherViews.h"
#include "MirrorSigning.h"
#include "platform/WebAddress.h"
#include "ProcessTools.h"

#include <QProcess>
#include <QTest>
#include <QWebEngineView>

namespace vantel::test {

bool RunProgram(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // On timeout the process is killed, given 5 s to end, and the call reports failure; success
    // needs a normal exit with code 0.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void DesktopPanel::SetUp() {
    ASSERT_TRUE(ServeDemoSite(server, home)) << "no signed mirror, or the demo port is taken";
    // Addresses the panel opens go to a no-op opener, so no outside browser starts; TearDown
    // passes an empty function back.
    SetWebAddressOpener([](const QString&) {});
}

void DesktopPanel::TearDown() {
    back.hide();
    SetWebAddressOpener({});
    server.stop();
}

void DesktopPanel::ShowPanelWithPage() {
    back.show();
    ASSERT_NE(back.fore(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&back));
    ASSERT_NE(WaitForLoginBrowser(back), nullptr);
    ASSERT_TRUE(WaitFor([&] { return back.fore()->browser()->geometry() == kLoginArea; }, 60000))
        << "the login page did not load";
    ASSERT_TRUE(WaitFor([&] { return back.fore()->startupSequenceDone(); }, 30000));
}

FirstFrameWatch::FirstFrameWatch(CVantelInfoBackDialog& back, std::function<QImage()> screenshot)
    : m_back(back), m_screenshot(std::move(screenshot)) {
    back.installEventFilter(this);
}

bool FirstFrameWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_back)
        return false;
    // Counted only while the dialog holds a native id, so losing it is not counted.
    if (event->type() == QEvent::WinIdChange && m_back.internalWinId())
        ++m_windowsMade;
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        m_browserAtFirstFrame = m_back.fore() && m_back.fore()->browser();
        // Queued before the paint itself runs, so ahead of what the paint queues.
        QMetaObject::invokeMethod(
            this, [this] { m_screen = m_screenshot(); }, Qt::QueuedConnection);
    }
    return false;
}

void DesktopPanel::ClickPanel(QPoint at) {
    QTest::mouseClick(back.windowHandle(), Qt::LeftButton, {}, at);
}

} // namespace vantel::test
