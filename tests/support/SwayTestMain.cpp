#include "CompositorTestRun.h"
#include "NestedSway.h"
#include "PrivateDesktop.h"
#include "ProcessTools.h"
#include "TempHome.h"

#include <cstdio>
#include <optional>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <signal.h>
#include <unistd.h>

namespace vantel::test {
namespace {

// The user sway runs as when the test runs as root: "nobody", which every Debian system has.
constexpr uid_t kNobody = 65534;

struct Compositor {
    QTemporaryDir runtime;       // sway's, owned by the user sway runs as
    QTemporaryDir clientRuntime; // the test's own until a case's TempHome takes over
    qint64 pid = 0;
    qint64 xServer = 0; // the X server sway runs in
    QString display; // the Wayland socket
    QString ipc;     // sway's IPC socket
    QString missing;
    QString log() const { return runtime.filePath("sway.log"); }
};
Compositor* g_compositor = nullptr;

// The first socket in folder whose name matches pattern.
QString SocketIn(const QString& folder, const QString& pattern) {
    const QStringList names = QDir(folder).entryList({pattern}, QDir::System);
    return names.isEmpty() ? QString() : QDir(folder).filePath(names.first());
}

QString LogTail(const Compositor& compositor) {
    return QString::fromUtf8(ReadFile(compositor.log()).right(2000));
}

// Runs before any Qt application exists, so it waits without an event loop. Returns why sway
// did not start; empty when it runs.
QString StartCompositor(Compositor& compositor) {
    if (!compositor.runtime.isValid() || !compositor.clientRuntime.isValid())
        return QStringLiteral("no temporary folder");
    const QString folder = compositor.runtime.path();
    const bool root = ::geteuid() == 0;
    if (root && ::chown(QFile::encodeName(folder).constData(), kNobody, kNobody) != 0)
        return QStringLiteral("the runtime folder could not be given to nobody");
    const QString config = compositor.runtime.filePath("config");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("the configuration could not be written");
    file.write(QStringLiteral("xwayland disable\noutput * resolution %1x%2 position 0 0 "
                              "bg #%3 solid_color\n")
                   .arg(kSwayOutput.width())
                   .arg(kSwayOutput.height())
                   .arg(kSwayDesktopColour & 0xffffff, 6, 16, QLatin1Char('0'))
                   .toLatin1());
    file.close();
    compositor.xServer = StartXServer(kSwayOutput);
    if (compositor.xServer == 0)
        return QStringLiteral("Xvfb did not start (scripts/install-deps installs it)");
    QProcess sway;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "SWAYSOCK"})
        environment.remove(name);
    environment.insert("XDG_RUNTIME_DIR", folder);
    environment.insert("HOME", folder);
    // Its output is a window of the X server (DISPLAY), and the X pointer is its pointer.
    environment.insert("WLR_BACKENDS", "x11");
    environment.insert("WLR_RENDERER", "pixman");
    sway.setProcessEnvironment(environment);
    sway.setWorkingDirectory(folder);
    sway.setStandardOutputFile(compositor.log());
    sway.setStandardErrorFile(compositor.log(), QIODevice::Append);
    const QStringList swayArguments{"sway", "-c", config};
    if (root) {
        sway.setProgram("setpriv");
        sway.setArguments(QStringList{QStringLiteral("--reuid=%1").arg(kNobody),
                                      QStringLiteral("--regid=%1").arg(kNobody), "--clear-groups"} +
                          swayArguments);
    } else {
        sway.setProgram("sway");
        sway.setArguments(swayArguments.mid(1));
    }
    if (!sway.startDetached(&compositor.pid))
        return sway.program() + " could not be started (scripts/install-deps installs it)";
    const QDeadlineTimer deadline(20000);
    while (compositor.display.isEmpty() || compositor.ipc.isEmpty()) {
        if (::kill(pid_t(compositor.pid), 0) != 0)
            return "sway stopped at once; its log ends:\n" + LogTail(compositor);
        if (deadline.hasExpired())
            return "sway made no sockets within 20 s; its log ends:\n" + LogTail(compositor);
        QThread::msleep(50);
        compositor.display = SocketIn(folder, "wayland-*");
        compositor.ipc = SocketIn(folder, "sway-ipc.*.sock");
    }
    return {};
}

// The standard output of program, run to its end; none when it fails.
std::optional<QByteArray> Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WAYLAND_DISPLAY", g_compositor->display);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

} // namespace

QString SwayMissing() {
    return g_compositor ? g_compositor->missing : QStringLiteral("no sway test main");
}

QImage SwayScreenshot() {
    if (!SwayMissing().isEmpty())
        return {};
    QTemporaryDir dir;
    const QString shot = dir.filePath("shot.png");
    if (!Output("grim", {shot}))
        return {};
    return QImage(shot).convertToFormat(QImage::Format_RGB32);
}

QByteArray SwayTree() {
    if (!SwayMissing().isEmpty())
        return {};
    return Output("swaymsg", {"-s", g_compositor->ipc, "-t", "get_tree"}).value_or(QByteArray());
}

} // namespace vantel::test

int main(int argc, char** argv) {
    using namespace vantel::test;
    Compositor compositor;
    g_compositor = &compositor;
    // The compositor comes first: the application connects to it as it starts.
    compositor.missing = StartCompositor(compositor);
    if (compositor.missing.isEmpty()) {
        qputenv("WAYLAND_DISPLAY", compositor.display.toUtf8());
        qputenv("SWAYSOCK", compositor.ipc.toUtf8());
        qputenv("XDG_RUNTIME_DIR", compositor.clientRuntime.path().toUtf8());
        qputenv("QT_QPA_PLATFORM", "wayland");
    } else {
        std::fprintf(stderr, "sway did not start: %s\n", qPrintable(compositor.missing));
        qunsetenv("SWAYSOCK");
        qputenv("QT_QPA_PLATFORM", "offscreen"); // every case then skips in its set-up
    }
    const int result = RunTestsUnderCompositor(argc, argv, compositor.pid, compositor.log());
    if (compositor.xServer > 0)
        Terminate(pid_t(compositor.xServer), 10000);
    g_compositor = nullptr;
    return result;
}
