#include "CompositorTestRun.h"
#include "HeadlessWeston.h"
#ifdef VANTEL_WESTON_INSIDE_X
#include "PrivateDesktop.h"
#endif
#include "ProcessTools.h"
#include "TempHome.h"

#include <cstdio>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace vantel::test {
namespace {

struct Compositor {
    QTemporaryDir runtime;
    qint64 pid = 0;
    qint64 xServer = 0; // the X server weston runs in, if any
    QString socket() const { return runtime.filePath("vantel-test"); }
    QString log() const { return runtime.filePath("weston.log"); }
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
    ini.write(QStringLiteral("[core]\nidle-time=0\n[shell]\nbackground-color=0x%1\n"
                             "panel-position=none\n")
                  .arg(kWestonDesktopColour, 8, 16, QLatin1Char('0'))
                  .toLatin1());
    ini.close();
    qputenv("XDG_RUNTIME_DIR", compositor.runtime.path().toUtf8());
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("SWAYSOCK"); // the game window would otherwise ask a sway of the desktop
#ifdef VANTEL_WESTON_INSIDE_X
    // weston in a window of an X server of its own, whose pointer (xdotool) is weston's: the
    // tests can press, drag and click as a player does. The window sits at the screen's top,
    // above the strip where the pointer rests between the tests' moves.
    compositor.xServer = StartXServer(kWestonOutput + QSize(0, kPointerRestHeight));
    if (compositor.xServer == 0)
        return false;
    const QString backend = QStringLiteral("--backend=x11-backend.so");
#else
    qunsetenv("DISPLAY"); // weston would otherwise look for an X server to run in
    const QString backend = QStringLiteral("--backend=headless-backend.so");
#endif
    // --debug lets weston's own screenshot client in.
    if (!QProcess::startDetached("weston",
                                 {backend, "--use-pixman",
                                  "--socket=vantel-test",
                                  QStringLiteral("--width=%1").arg(kWestonOutput.width()),
                                  QStringLiteral("--height=%1").arg(kWestonOutput.height()),
                                  "--debug", "--log=" + compositor.log(), "--config=" + config},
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

} // namespace

QImage WestonScreenshot() {
    if (g_compositor == nullptr)
        return {};
    QTemporaryDir dir;
    QProcess shooter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", g_compositor->runtime.path());
    env.insert("WAYLAND_DISPLAY", g_compositor->socket());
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

} // namespace vantel::test

int main(int argc, char** argv) {
    using namespace vantel::test;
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
    const int result = RunTestsUnderCompositor(argc, argv, compositor.pid, compositor.log());
    if (compositor.xServer > 0)
        Terminate(pid_t(compositor.xServer), 10000);
    g_compositor = nullptr;
    return result;
}
