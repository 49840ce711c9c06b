// The game window under a real Wayland compositor: weston's headless back end, started by this
// test with its own runtime folder. The compositor places the window; it opens at the saved
// size, maximises to the whole output, restores, and its close saves the settings.
#include "config/GameDataFolder.h"
#include "config/RemoteConfig.h"
#include "GameWindowFixture.h"
#include "gamewnd/FrameRules.h"
#include "ProcessTools.h"
#include "skin/GdipButton.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

using namespace vantel;
using namespace vantel::test;

namespace {

const QSize kOutput(1600, 900);

struct Compositor {
    QTemporaryDir runtime;
    qint64 pid = 0;
    QString socket() const { return runtime.filePath("vantel-game"); }
    QString log() const { return runtime.filePath("weston.log"); }
};
// Runs before the application exists, so it waits without an event loop.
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
                                  "--socket=vantel-game", "--width=1600", "--height=900", "--debug",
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

constexpr QRgb kDesktopColour = qRgb(0x33, 0x66, 0x99);

// What the compositor shows, from its own screenshot client (weston runs with --debug).
QImage CompositorScreenshot(const QString& runtime) {
    QTemporaryDir dir;
    QProcess shooter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    shooter.setProcessEnvironment(env);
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
    for (int y = 0; y < screen.height(); y += 2)
        for (int x = 0; x < screen.width(); x += 2)
            if (screen.pixel(x, y) != kDesktopColour)
                box |= QRect(x, y, 2, 2);
    return box;
}

class WaylandGameWindow : public GameWindowFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "wayland") << "weston did not start";
        GameWindowFixture::SetUp();
        settings.win_fullscreen = false;
        settings.win_width = 1400;
        settings.win_height = 800;
    }
};

TEST_F(WaylandGameWindow, OpensMaximisesRestoresAndClosesWithTheSettingsSaved) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    EXPECT_EQ(window->windowHandle()->flags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    EXPECT_EQ(window->size(), QSize(1400, 800)) << "the saved size; the place is weston's";
    CGdipButton* maximise = window->captionButton(106);
    ASSERT_NE(maximise, nullptr);
    CWebBrowser2* browser = window->browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(maximise->m_showAlternate);

    // The compositor shows the window whole at its size, wherever it put it.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QImage screen;
    EXPECT_TRUE(WaitFor(
        [&] {
            screen = CompositorScreenshot(runtime);
            const QRect box = Painted(screen);
            return std::abs(box.width() - 1400) <= 2 && std::abs(box.height() - 800) <= 2;
        },
        30000))
        << "painted " << Painted(screen).width() << "x" << Painted(screen).height();
    KeepScreenshot(screen, "wayland-game-window.png");

    ClickButton(106);
    ASSERT_TRUE(WaitFor([&] { return window->isMaximized() && window->size() == kOutput; }, 20000))
        << "maximised to " << window->width() << "x" << window->height();
    EXPECT_TRUE(maximise->m_showAlternate);
    EXPECT_EQ(browser->geometry(), GameBrowserRect(kOutput));
    EXPECT_TRUE(WaitFor(
        [&] {
            screen = CompositorScreenshot(runtime);
            return Painted(screen) == QRect(QPoint(0, 0), kOutput);
        },
        30000))
        << "the maximised window covers the output";
    KeepScreenshot(screen, "wayland-game-window-maximised.png");

    ClickButton(106);
    ASSERT_TRUE(WaitFor(
        [&] { return !window->isMaximized() && window->size() == QSize(1400, 800); }, 20000))
        << "restored to " << window->width() << "x" << window->height();
    EXPECT_FALSE(maximise->m_showAlternate);

    answer = MessageAnswer::Ok;
    ClickButton(107);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SavedLines(), ExpectedLines(1400, 800, false));
    EXPECT_GE(launcher.closes, 1);
}

TEST_F(WaylandGameWindow, ClosedWhileMaximisedSavesTheOutputsSize) {
    settings.win_fullscreen = true;
    RemoteConfig.GameName = QStringLiteral("orvane"); // any game but "tavo" opens maximised
    ASSERT_TRUE(QDir().mkpath(*GameDataFolder(RemoteConfig)));
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    ASSERT_TRUE(WaitFor([&] { return window->isMaximized() && window->size() == kOutput; }, 20000));
    EXPECT_TRUE(window->captionButton(106)->m_showAlternate);
    answer = MessageAnswer::Ok;
    ClickButton(107);
    EXPECT_FALSE(window->isVisible());
    const QStringList lines = SavedLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(3), ExpectedLines(1600, 900, true).mid(3));
}

} // namespace

int main(int argc, char** argv) {
    Compositor compositor;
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
