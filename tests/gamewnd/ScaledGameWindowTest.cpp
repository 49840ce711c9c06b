// The game window on a scaled 1080p laptop screen: a private Xvfb of 1920 x 1080 with openbox,
// and this process at the scale QT_SCALE_FACTOR gives (ctest runs it at 1.75 and at 2). The
// window, whatever size was stored, lies on the screen with its caption, and its caption
// buttons take clicks through the X server. Screenshots are kept (VANTEL_SCREENSHOT_DIR).
#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "GameWindowFixture.h"
#include "gamewnd/FrameRules.h"
#include "PrivateDesktop.h"
#include "ProcessTools.h"
#include "Screenshots.h"
#include "skin/GdipButton.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

const QSize kScreen(1920, 1080);

// The window's rectangle on the X server, in device pixels, as xdotool reads it.
QRect XWindowGeometry(WId window) {
    QProcess xdotool;
    xdotool.start("xdotool", {"getwindowgeometry", "--shell", QString::number(window)});
    if (!xdotool.waitForFinished(5000) || xdotool.exitCode() != 0)
        return {};
    QMap<QString, int> values;
    for (const QString& line : QString::fromUtf8(xdotool.readAllStandardOutput()).split('\n')) {
        const QStringList pair = line.split('=');
        if (pair.size() == 2)
            values.insert(pair[0], pair[1].toInt());
    }
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"),
                 values.value("HEIGHT"));
}

QImage RootScreenshot() {
    QTemporaryDir dir;
    const QString file = dir.filePath("root.png");
    return QProcess::execute("import", {"-window", "root", file}) == 0 ? QImage(file) : QImage();
}

// A screenshot for a person to look at, taken once the page has painted (the demo game page
// is dark where the window's ground is white), or after a while without it.
QImage ScreenshotOfThePage() {
    QImage shot;
    WaitFor(
        [&] {
            shot = RootScreenshot();
            return !shot.isNull() &&
                   (shot.pixel(shot.width() / 2, shot.height() / 2) & 0xffffff) != 0xffffff;
        },
        10000);
    return shot;
}

struct StoredCase {
    const char* name;
    QSize size;
    bool fullscreen; // stored maximised: opens maximised for any game but "tavo"
};

class ScaledGameWindow : public GameWindowFixture,
                         public testing::WithParamInterface<StoredCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "Xvfb or openbox did not start";
        GameWindowFixture::SetUp();
        RemoteConfig.GameName = QStringLiteral("orvane");
        settings.win_fullscreen = GetParam().fullscreen;
        settings.win_width = GetParam().size.width();
        settings.win_height = GetParam().size.height();
    }

    // The window as the X server has it, once it is settled inside the screen; empty when it
    // never got there.
    QRect SettledOnScreen() {
        QRect onScreen;
        WaitFor(
            [&] {
                onScreen = XWindowGeometry(window->winId());
                return QRect(QPoint(), kScreen).contains(onScreen);
            },
            10000);
        return onScreen;
    }

    // Clicks the maximise button through the X server, where the player's pointer would.
    bool ClickMaximiseThroughX() {
        CGdipButton* button = window->captionButton(kIdMaximiseButton);
        if (!button)
            return false;
        const double scale = window->devicePixelRatioF();
        const QPoint centre = button->geometry().center() * scale;
        return QProcess::execute("xdotool",
                                 {"mousemove", "--window", QString::number(window->winId()),
                                  QString::number(centre.x()), QString::number(centre.y()),
                                  "click", "1"}) == 0;
    }

    QString ShotName(const char* state) const {
        return QStringLiteral("scaled-%1-%2-%3.png")
            .arg(qEnvironmentVariable("QT_SCALE_FACTOR", "1"), GetParam().name, state);
    }
};

TEST_P(ScaledGameWindow, OpensOnTheScreenWithItsCaptionReachable) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    const QRect work = window->screen()->availableGeometry();
    EXPECT_LE(window->minimumWidth(), work.width());
    EXPECT_LE(window->minimumHeight(), work.height());
    EXPECT_TRUE(work.contains(window->geometry()))
        << window->geometry().x() << "," << window->geometry().y() << " in " << work.width()
        << "x" << work.height();

    const QRect opened = SettledOnScreen();
    KeepScreenshot(ScreenshotOfThePage(), ShotName("opened"));
    ASSERT_FALSE(opened.isEmpty()) << "never wholly on the 1920 x 1080 screen";

    // The caption's maximise button answers the player's click: it maximises a normal window
    // and gives a maximised one its normal size, which lies on the screen too.
    const bool wasMaximised = window->isMaximized();
    ASSERT_TRUE(ClickMaximiseThroughX());
    ASSERT_TRUE(WaitFor([&] { return window->isMaximized() != wasMaximised; }, 10000))
        << "the caption's maximise button took no click";
    EXPECT_FALSE(SettledOnScreen().isEmpty());
    KeepScreenshot(ScreenshotOfThePage(), ShotName("toggled"));
}

INSTANTIATE_TEST_SUITE_P(
    StoredSizes, ScaledGameWindow,
    testing::Values(StoredCase{.name = "minimum", .size = {1264, 685}, .fullscreen = false},
                    StoredCase{.name = "large", .size = {1600, 900}, .fullscreen = false},
                    StoredCase{.name = "maximised", .size = {1264, 685}, .fullscreen = true}),
    CaseName());

} // namespace

int main(int argc, char** argv) {
    return RunTestsOnPrivateDesktop(argc, argv, kScreen);
}
