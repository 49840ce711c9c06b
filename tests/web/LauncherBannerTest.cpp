// The launcher built with FlashHide "1": the banner plays the movie over the panel. (The
// panel with the default "0" shows none: LauncherHandOverTest.)
#include "app/VantelApp.h"
#include "DemoServer.h"
#include "web/Shockwaveflash1.h"
#include "launcher/VantelInfoBackDialog.h"
#include "launcher/VantelInfoForeDialog.h"
#include "MirrorSigning.h"
#include "platform/MessageBox.h"
#include "ProcessTools.h"
#include "TempHome.h"
#include "WebTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace vantel;
using namespace vantel::test;

namespace {

TEST(LauncherBanner, PlaysTheMovieInItsRectangle) {
    if (CShockwaveflash1::EmulatorFolder().isEmpty())
        GTEST_SKIP() << "the Flash emulator is not installed (scripts/install-deps)";
    TempHome home;
    DemoServer server;
    const QString mirror = home.path() + "/mirror";
    QDir().mkpath(mirror);
    QFile::copy(BuildDir() + "/generated/vantel_banner_builtin_config/vantel_cfg.xml",
                mirror + "/vantel_cfg.xml");
    ASSERT_TRUE(SignWithBuildKey(mirror + "/vantel_cfg.xml"));
    server.mount("/", (SourceDir() + "/res/demo-site").toStdString());
    server.mount("/tavo/config/vantel/zh_cn/", mirror.toStdString());
    ASSERT_TRUE(server.start(47180)) << "the demo port is taken";
    SetMessageBoxResponder([](const MessageBoxRequest&) { return MessageAnswer::Ok; });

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
    SetMessageBoxResponder({});
}

} // namespace
