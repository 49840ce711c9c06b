/*
 * Starts Xvfb on a free display and waits until it takes clients, then starts openbox and waits
 * until it announces itself on the root window, then runs every test in a QApplication on xcb and
 * terminates both servers. If any step fails, the tests run on the offscreen platform instead. One
 * 20-second deadline covers both waits.
 */
#include "PrivateDesktop.h"

#include "ProcessTools.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace vantel::test {

namespace {

// The root window's property, as xprop prints it; empty while the server takes no clients.
QByteArray RootProperty(const char* name) {
    QProcess xprop;
    xprop.start("xprop", {"-root", name});
    // A timeout or failed xprop yields empty output, which the callers read as "not ready yet".
    return xprop.waitForFinished(5000) && xprop.exitCode() == 0 ? xprop.readAllStandardOutput()
                                                                : QByteArray();
}

struct PrivateDesktop {
    qint64 xvfb = 0;
    qint64 openbox = 0;
};

bool StartPrivateDesktop(PrivateDesktop& desktop, QSize screen) {
    // Display numbers start at 140 and count up past any display with a socket or lock file.
    int display = 140;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) ||
           QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
        ++display;
    const QString name = QStringLiteral(":%1").arg(display);
    if (!QProcess::startDetached(
            "Xvfb",
            {name, "-screen", "0",
             QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten",
             "tcp"},
            {}, &desktop.xvfb))
        return false;
    // DISPLAY is set before the waits so that xprop, openbox and later Qt all reach this server.
    qputenv("DISPLAY", name.toUtf8());
    QDeadlineTimer deadline(20000);
    while (RootProperty("WM_NAME").isEmpty()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    if (!QProcess::startDetached("openbox", {}, {}, &desktop.openbox))
        return false;
    // Openbox sets this property once it manages the screen, and xprop then prints a window id.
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
    // Resetting the PIDs makes a second stop do nothing.
    desktop = {};
}

} // namespace

int RunTestsOnPrivateDesktop(int argc, char** argv, QSize screen) {
    PrivateDesktop desktop;
    if (StartPrivateDesktop(desktop, screen)) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        std::fprintf(stderr, "Xvfb or openbox did not start (scripts/install-deps installs "
                             "them)\n");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 1;
    {
        // The inner scope ends the QApplication, and with it the X connection, before Xvfb is
        // terminated.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    StopPrivateDesktop(desktop);
    return result;
}

} // namespace vantel::test
