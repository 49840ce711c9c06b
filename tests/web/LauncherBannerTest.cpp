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
#include <memory>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

using namespace vantel;
using namespace vantel::test;

namespace {

// The launcher's panel on the demo site, with its banner playing.
class LauncherBanner : public ::testing::Test {
protected:
    void SetUp() override {
        if (CShockwaveflash1::EmulatorFolder().isEmpty())
            GTEST_SKIP() << "the Flash emulator is not installed (scripts/install-deps)";
        ASSERT_TRUE(ServeDemoSite(server, home, "vantel_banner_builtin_config"))
            << "no signed mirror, or the demo port is taken";
        app = std::make_unique<CVantelApp>(QStringList{"vantel"});
        back = std::make_unique<CVantelInfoBackDialog>(app->launcherContext());
        back->show();
    }

    CShockwaveflash1* banner() const { return back->fore()->flash(); }

    TempHome home;
    DesktopOpenLog desktop;
    DemoServer server;
    MessageBoxRecorder boxes;
    std::unique_ptr<CVantelApp> app;
    std::unique_ptr<CVantelInfoBackDialog> back;
};

TEST_F(LauncherBanner, PlaysTheMovieInItsRectangle) {
    EXPECT_TRUE(banner()->isVisible());
    EXPECT_EQ(banner()->geometry(), QRect(-10, 0, 886, 536));
    int colours = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            colours = ColoursIn(banner()->grab().toImage());
            return colours > 50;
        },
        60000))
        << "colours on the banner: " << colours;
}

// The banner takes the player's clicks, as the Flash control did; a window its movie opens
// reaches the player's web browser (through xdg-open, which Qt starts only on a real window
// system).
TEST_F(LauncherBanner, TakesClicksAndItsLinksOpenInTheBrowser) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (DISPLAY): without one Qt starts no xdg-open";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(back.get()));
    ASSERT_TRUE(banner()->isVisible());
    HostedWebView* player = banner()->player();
    ASSERT_TRUE(WaitForLocalPage(player));
    const QString link = QString::fromStdString(server.baseUrl()) + "/tavo/";
    RunScript(player, QStringLiteral("window.presses = 0;"
                                     "document.addEventListener('pointerdown',"
                                     "    function () { window.presses++; }, true);"
                                     "document.addEventListener('click',"
                                     "    function () { window.open('%1'); }, true);")
                          .arg(link));

    // Left of the login page and below the buttons: the banner alone is there.
    QWidget* window = banner()->window();
    const QPoint onBanner = banner()->mapTo(window, QPoint(110, 300));
    EXPECT_EQ(window->childAt(onBanner), InputWidget(player));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, onBanner);
    EXPECT_TRUE(WaitForScript(player, "window.presses", 1)) << "the click never reached it";
    EXPECT_TRUE(desktop.WaitForOpened(link, 15000))
        << "opened: " << desktop.opened().join(' ').toStdString();
}

} // namespace
