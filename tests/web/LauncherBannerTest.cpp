// The launcher built with FlashHide "1": the banner plays the movie over the panel. (The
// panel with the default "0" shows none: LauncherHandOverTest.)
#include "app/VantelApp.h"
#include "DemoServer.h"
#include "DemoSite.h"
#include "launcher/VantelInfoBackDialog.h"
#include "launcher/VantelInfoForeDialog.h"
#include "MessageBoxRecorder.h"
#include "ProcessTools.h"
#include "TempHome.h"
#include "web/Shockwaveflash1.h"
#include "WebTestSupport.h"

#include <gtest/gtest.h>
#include <QImage>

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

} // namespace
