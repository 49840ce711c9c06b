/*
 * Brings up a private X desktop for a test program and tears it down after the run. StartXServer
 * spawns Xvfb, reads the display number Xvfb chose from a pipe and sets DISPLAY to it.
 * StartPrivateDesktop can then add openbox and polls the root window until a window manager
 * announces itself. RunTestsOnPrivateDesktop wraps the Qt application and GoogleTest in that
 * desktop, and falls back to the offscreen platform when the desktop does not start. All waiting
 * sleeps instead of using an event loop, since no QApplication exists yet.
 */
#include "PrivateDesktop.h"

#include "ProcessTools.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <poll.h>
#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vantel::test {

namespace {

// The root window's property, as xprop prints it; empty while the server takes no clients.
QByteArray RootProperty(const char* name) {
    // xprop talks to the server DISPLAY names, so this works only after StartXServer has set it.
    QProcess xprop;
    xprop.start("xprop", {"-root", name});
    return xprop.waitForFinished(5000) && xprop.exitCode() == 0 ? xprop.readAllStandardOutput()
                                                                : QByteArray();
}

// Pids of the started processes; 0 means not started, and StopPrivateDesktop skips those.
struct PrivateDesktop {
    qint64 xvfb = 0;
    qint64 openbox = 0;
};

bool StartPrivateDesktop(PrivateDesktop& desktop, QSize screen, WindowManager windowManager) {
    desktop.xvfb = StartXServer(screen);
    if (desktop.xvfb == 0)
        return false;
    QDeadlineTimer deadline(20000);
    if (windowManager == WindowManager::None)
        return true;
    if (!QProcess::startDetached("openbox", {}, {}, &desktop.openbox))
        return false;
    // Once a window manager has set this property, xprop's output contains "window id"; until then
    // the loop retries every 50 ms for up to 20 s.
    while (!RootProperty("_NET_SUPPORTING_WM_CHECK").contains("window id")) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

void StopPrivateDesktop(PrivateDesktop& desktop) {
    if (desktop.openbox > 0)
        Terminate(pid_t(desktop.openbox), 10000);
    if (desktop.xvfb > 0)
        Terminate(pid_t(desktop.xvfb), 10000);
    // A failed start can still leave a running Xvfb pid in here, so this is called whatever the
    // start returned; the reset makes a second call do nothing.
    desktop = {};
}

} // namespace

qint64 StartXServer(QSize screen) {
    // Xvfb picks a free display itself and writes its number down the pipe: test programs
    // starting side by side never share one.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return 0;
    const std::string displayFd = std::to_string(pipeEnds[1]);
    const std::string geometry =
        std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    std::vector<std::string> arguments{"Xvfb",     "-displayfd", displayFd, "-screen", "0",
                                       geometry,   "-nolisten",  "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only Xvfb keeps the write end, because the parent closes its copy after the spawn, so if
    // Xvfb exits without writing, read returns 0 and the loop ends early.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    const bool spawned =
        posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string number;
    pollfd reading{pipeEnds[0], POLLIN, 0};
    // Reads until a newline arrives, in as many pieces as needed, with each poll waiting at most
    // 20 s. For example, "5\n" makes DISPLAY ":5".
    while (spawned && number.find('\n') == std::string::npos &&
           ::poll(&reading, 1, 20000) == 1) {
        char chunk[16];
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        number.append(chunk, size_t(got));
    }
    ::close(pipeEnds[0]);
    if (!spawned)
        return 0;
    if (number.find('\n') == std::string::npos) {
        // Xvfb started but never named a display, so it is ended rather than left running.
        Terminate(pid, 5000);
        return 0;
    }
    number.erase(number.find('\n'));
    qputenv("DISPLAY", QByteArray(":") + QByteArray::fromStdString(number));
    return pid;
}

int RunTestsOnPrivateDesktop(int argc, char** argv, QSize screen, WindowManager windowManager) {
    PrivateDesktop desktop;
    if (StartPrivateDesktop(desktop, screen, windowManager)) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        std::fprintf(stderr, "Xvfb or openbox did not start (scripts/install-deps installs "
                             "them)\n");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 1;
    {
        // Qt requires this attribute to be set before the application object is built.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    // The inner scope has already destroyed the application, so it is gone before its X server is
    // terminated.
    StopPrivateDesktop(desktop);
    return result;
}

} // namespace vantel::test
