#include "DesktopPanel.h"

#include "DemoSite.h"
#include "launcher/VantelInfoForeDialog.h"
#include "MirrorSigning.h"
#include "platform/WebAddress.h"
#include "ProcessTools.h"

#include <cstdlib>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWebEngineView>
#include <QWindow>

namespace vantel::test {

bool NearColourWithin(QRgb actual, QRgb expected, int tolerance) {
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

int VisibleTopLevelWindows() {
    int count = 0;
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        count += window->isVisible() ? 1 : 0;
    return count;
}

bool RunProgram(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void KeepScreenshot(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("VANTEL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

void DesktopPanel::SetUp() {
    ASSERT_TRUE(ServeDemoSite(server, home)) << "no signed mirror, or the demo port is taken";
    SetMessageBoxResponder([this](const MessageBoxRequest& request) {
        boxes.push_back(request);
        return answer;
    });
    SetWebAddressOpener([](const QString&) {});
}

void DesktopPanel::TearDown() {
    back.hide();
    SetMessageBoxResponder({});
    SetWebAddressOpener({});
    server.stop();
}

void DesktopPanel::ShowPanelWithPage() {
    back.show();
    ASSERT_NE(back.fore(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&back));
    ASSERT_TRUE(WaitFor([&] { return back.fore()->browser()->geometry() == kLoginArea; }, 60000))
        << "the login page did not load";
    ASSERT_TRUE(WaitFor([&] { return back.fore()->startupSequenceDone(); }, 30000));
}

void DesktopPanel::ClickPanel(QPoint at) {
    QTest::mouseClick(back.windowHandle(), Qt::LeftButton, {}, at);
}

} // namespace vantel::test
