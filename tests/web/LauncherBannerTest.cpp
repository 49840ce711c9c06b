// The launcher built with FlashHide "1": the banner plays the movie over the panel. (The
// panel with the default "0" shows none: LauncherHandOverTest.)
#include "app/VantelApp.h"
#include "DemoServer.h"
#include "DemoSite.h"
#include "DesktopOpenLog.h"
#include "launcher/VantelInfoBackDialog.h"
#include "launcher/VantelInfoForeDialog.h"
#include "LauncherViews.h"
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
#include <QJsonArray>
#include <QJsonDocument>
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
        // The banner starts once the login page has loaded.
        ASSERT_NE(WaitForBanner(*back, 60000), nullptr);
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

// The banner takes the player's clicks, as the Flash control did; of the windows its movie
// opens, only a web address reaches the player's web browser, as from any hosted page
// (through xdg-open, which Qt starts only on a real window system).
TEST_F(LauncherBanner, TakesClicksAndOnlyItsWebLinksOpenInTheBrowser) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (DISPLAY): without one Qt starts no xdg-open";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(back.get()));
    ASSERT_TRUE(banner()->isVisible());
    HostedWebView* player = banner()->player();
    ASSERT_TRUE(WaitForLocalPage(player));
    // One window a click, since a click lets a page open one; the web address comes last, so
    // what the others handed out is on its way once it has arrived.
    const QString link = QString::fromStdString(server.baseUrl()) + "/tavo/";
    const QStringList addresses = {"smb://host/share/evil.desktop", "file:///etc/hostname",
                                   "javascript:void(1)", "vantel-made-up:run?x=1", link};
    RunScript(player,
              QStringLiteral("window.presses = 0;"
                             "window.addresses = %1;"
                             "document.addEventListener('pointerdown',"
                             "    function () { window.presses++; }, true);"
                             "document.addEventListener('click', function () {"
                             "    window.open(window.addresses.shift()); }, true);")
                  .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(addresses))
                                             .toJson(QJsonDocument::Compact))));

    // Left of the login page and below the buttons: the banner alone is there.
    QWidget* window = banner()->window();
    const QPoint onBanner = banner()->mapTo(window, QPoint(110, 300));
    EXPECT_EQ(window->childAt(onBanner), InputWidget(player));
    for (int click = 1; click <= addresses.size(); ++click) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, onBanner);
        ASSERT_TRUE(WaitForScript(player, "window.presses", click))
            << "click " << click << " never reached it";
    }
    EXPECT_TRUE(desktop.WaitForOpened(link, 15000))
        << "opened: " << desktop.opened().join(' ').toStdString();
    EXPECT_EQ(desktop.opened(), QStringList{link});
}

} // namespace
