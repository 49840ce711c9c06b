// The launcher built with FlashHide "1": the banner plays the movie over the panel. (The
// panel with the default "0" shows none: LauncherHandOverTest.)
#include "app/VantelApp.h"
#include "DemoServer.h"
#include "DemoSite.h"
#include "DesktopOpenLog.h"
#include "launcher/VantelInfoBackDialog.h"
#include "launcher/VantelInfoForeDialog.h"
#include "MessageBoxRecorder.h"
#include "ProcessTools.h"
#include "TempHome.h"
#include "web/HostedWebView.h"
#include "web/Shockwaveflash1.h"
#include "WebTestSupport.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

using namespace vantel;
using namespace vantel::test;

namespace {

TEST(LauncherBanner, PlaysTheMovieInItsRectangle) {
    if (CShockwaveflash1::EmulatorFolder().isEmpty())
        GTEST_SKIP() << "the Flash emulator is not installed (scripts/install-deps)";
    TempHome home;
    DemoServer server;
    ASSERT_TRUE(ServeDemoSite(server, home, "vantel_banner_builtin_config"))
        << "no signed mirror, or the demo port is taken";
    MessageBoxRecorder boxes;

    CVantelApp app({"vantel"});
    CVantelInfoBackDialog back(app.launcherContext());
    back.show();
    CShockwaveflash1* banner = back.fore()->flash();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->geometry(), QRect(-10, 0, 886, 536));
    int colours = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            colours = ColoursIn(banner->grab().toImage());
            return colours > 50;
        },
        60000))
        << "colours on the banner: " << colours;
}

// The banner takes the player's clicks, as the Flash control did; a window its movie opens
// reaches the player's web browser (through xdg-open, which Qt starts only on a real window
// system).
TEST(LauncherBanner, TakesClicksAndItsLinksOpenInTheBrowser) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (DISPLAY): without one Qt starts no xdg-open";
    if (CShockwaveflash1::EmulatorFolder().isEmpty())
        GTEST_SKIP() << "the Flash emulator is not installed (scripts/install-deps)";
    TempHome home;
    DesktopOpenLog desktop;
    DemoServer server;
    ASSERT_TRUE(ServeDemoSite(server, home, "vantel_banner_builtin_config"))
        << "no signed mirror, or the demo port is taken";
    MessageBoxRecorder boxes;

    CVantelApp app({"vantel"});
    CVantelInfoBackDialog back(app.launcherContext());
    back.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&back));
    CShockwaveflash1* banner = back.fore()->flash();
    ASSERT_TRUE(banner->isVisible());
    HostedWebView* player = banner->player();
    ASSERT_TRUE(WaitForLocalPage(player));
    const QString link = QString::fromStdString(server.baseUrl()) + "/tavo/";
    RunScript(player, QStringLiteral("window.presses = 0;"
                                     "document.addEventListener('pointerdown',"
                                     "    function () { window.presses++; }, true);"
                                     "document.addEventListener('click',"
                                     "    function () { window.open('%1'); }, true);")
                          .arg(link));

    // Left of the login page and below the buttons: the banner alone is there.
    const QPoint onBanner = banner->mapTo(banner->window(), QPoint(110, 300));
    EXPECT_EQ(banner->window()->childAt(onBanner), InputWidget(player));
    QTest::mouseClick(banner->window()->windowHandle(), Qt::LeftButton, {}, onBanner);
    EXPECT_TRUE(WaitForScript(player, "window.presses", 1)) << "the click never reached it";
    EXPECT_TRUE(desktop.WaitForOpened(link, 15000))
        << "opened: " << desktop.opened().join(' ').toStdString();
}

} // namespace
