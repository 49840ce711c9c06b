// The launcher under a real Wayland compositor: weston's headless back end, started by this
// test with its own runtime folder. One window, which the compositor places; its buttons work
// there: 1041 minimises the window (it leaves the compositor's screen), 1042 asks the exit
// question. What the compositor shows is read back with weston-screenshooter.
#include "config/RemoteConfig.h"
#include "DesktopPanel.h"
#include "launcher/Layout.h"
#include "ProcessTools.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>

using namespace vantel;
using namespace vantel::test;

namespace {

constexpr QRgb kDesktopColour = qRgb(0x33, 0x66, 0x99);

// The compositor, with its own runtime folder; started by main() before the application
// connects to it, ended after the application has gone.
struct Compositor {
    QTemporaryDir runtime;
    qint64 pid = 0;
    QString socket() const { return runtime.filePath("vantel-test"); }
    QString log() const { return runtime.filePath("weston.log"); }
    QProcessEnvironment clientEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("WAYLAND_DISPLAY", socket());
        return env;
    }
};
Compositor* g_compositor = nullptr;

// Runs before any Qt application exists, so it waits without an event loop.
bool StartCompositor(Compositor& compositor) {
    if (!compositor.runtime.isValid())
        return false;
    QFile::setPermissions(compositor.runtime.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString config = compositor.runtime.filePath("weston.ini");
    QFile ini(config);
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write("[core]\nidle-time=0\n[shell]\nbackground-color=0xff336699\npanel-position=none\n");
    ini.close();
    qputenv("XDG_RUNTIME_DIR", compositor.runtime.path().toUtf8());
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY"); // weston would otherwise look for an X server to run in
    if (!QProcess::startDetached("weston",
                                 {"--backend=headless-backend.so", "--use-pixman",
                                  "--socket=vantel-test", "--width=1600", "--height=900", "--debug",
                                  "--log=" + compositor.log(), "--config=" + config},
                                 compositor.runtime.path(), &compositor.pid))
        return false;
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(compositor.socket())) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// What the compositor shows, from its own screenshot client.
QImage CompositorScreenshot() {
    QTemporaryDir dir;
    QProcess shooter;
    shooter.setProcessEnvironment(g_compositor->clientEnvironment());
    shooter.setWorkingDirectory(dir.path());
    shooter.setProcessChannelMode(QProcess::ForwardedChannels);
    shooter.start("weston-screenshooter", {});
    if (!shooter.waitForFinished(20000) || shooter.exitCode() != 0)
        return {};
    const QStringList shots = QDir(dir.path()).entryList({"wayland-screenshot-*.png"});
    return shots.isEmpty()
               ? QImage()
               : QImage(dir.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

// The part of the screen that is not the desktop's plain colour.
QRect Painted(const QImage& screen) {
    QRect box;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (!NearColourWithin(screen.pixel(x, y), kDesktopColour, 2))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Whether the login page's ground shows where it belongs on a panel whose painted part starts
// at paintedCorner (the artwork's faint outermost pixels match the desktop, so the window's
// own corner lies a pixel or two further out).
bool PageAt(const QImage& screen, QPoint paintedCorner) {
    for (int dx = 0; dx <= 3; ++dx)
        for (int dy = 0; dy <= 3; ++dy)
            if (NearColour(screen.pixel(paintedCorner - QPoint(dx, dy) + kInPage), kPageGround))
                return true;
    return false;
}

class WaylandDesktop : public DesktopPanel {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "wayland") << "weston did not start";
        DesktopPanel::SetUp();
    }
};

TEST_F(WaylandDesktop, OneWindowShowsThePanelWithItsPage) {
    ShowPanelWithPage();
    EXPECT_EQ(VisibleTopLevelWindows(), 1);
    EXPECT_EQ(back.windowHandle()->flags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    EXPECT_EQ(back.windowTitle(), "vantel");

    // The compositor placed the window; the panel shows whole, with the page inside it.
    QImage screen;
    QRect panel;
    bool pageSeen = false;
    WaitFor(
        [&] {
            screen = CompositorScreenshot();
            panel = Painted(screen);
            pageSeen = PageAt(screen, panel.topLeft());
            return pageSeen;
        },
        30000);
    KeepScreenshot(screen, "wayland.png");
    EXPECT_GT(panel.width(), 900);
    EXPECT_GT(panel.height(), 500);
    EXPECT_LE(panel.width(), 935);
    EXPECT_LE(panel.height(), 555);
    EXPECT_TRUE(pageSeen) << "the login page inside the translucent window";
}

TEST_F(WaylandDesktop, MinimiseButtonTakesTheWindowOffTheScreen) {
    ShowPanelWithPage();
    ASSERT_TRUE(WaitFor([&] { return Painted(CompositorScreenshot()).width() > 800; }, 30000));
    ClickPanel(ConfiguredRect(RemoteConfig, 5).center()); // button 1041
    QImage screen;
    EXPECT_TRUE(WaitFor(
        [&] {
            screen = CompositorScreenshot();
            return !screen.isNull() && Painted(screen).isEmpty();
        },
        30000))
        << "the window is still on the screen";
    KeepScreenshot(screen, "wayland-minimised.png");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WaylandDesktop, ExitButtonAsksFirst) {
    ShowPanelWithPage();
    answer = MessageAnswer::Cancel;
    ClickPanel(ConfiguredRect(RemoteConfig, 6).center()); // button 1042
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, RemoteConfig.MessageText);
    EXPECT_EQ(boxes[0].caption, RemoteConfig.ExitName);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(back.isVisible()) << "cancel keeps the launcher";
    EXPECT_EQ(VisibleTopLevelWindows(), 1);
}

} // namespace

int main(int argc, char** argv) {
    Compositor compositor;
    g_compositor = &compositor;
    // The compositor comes first: the application connects to it as it starts.
    if (StartCompositor(compositor)) {
        qputenv("WAYLAND_DISPLAY", compositor.socket().toUtf8());
        qputenv("QT_QPA_PLATFORM", "wayland");
    } else {
        std::fprintf(stderr, "weston did not start (scripts/install-deps installs it); log: %s\n",
                     qPrintable(compositor.log()));
        qputenv("QT_QPA_PLATFORM", "offscreen"); // every case then fails in its set-up
    }
    int result = 1;
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication application(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (compositor.pid > 0)
        Terminate(pid_t(compositor.pid), 10000);
    if (result != 0)
        std::fprintf(stderr, "%s\n", ReadFile(compositor.log()).constData());
    return result;
}
