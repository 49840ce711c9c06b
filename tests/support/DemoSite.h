#pragma once
// The demo site and a mirror offering the launcher's own version (a normal start), served on
// the port built into the launcher. Header-only: the tests that use it link the demo server.
#include "DemoServer.h"
#include "MirrorSigning.h"
#include "ProcessTools.h"
#include "TempHome.h"

#include <cstdio>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace vantel::test {

// Starts server on the launcher's built-in port. That port lies in the system's range for the
// local ends of outgoing connections: a closed connection that happened to use it keeps it for
// a minute (TIME_WAIT), and the bind fails meanwhile. That is waited out rather than failed.
inline bool StartOnBuiltInPort(DemoServer& server, int port) {
    const QDeadlineTimer deadline(75000);
    while (!server.start(port)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(250);
    }
    return true;
}

inline bool WriteStandInBuild(const QString& path) {
    QFile build(path);
    return build.open(QIODevice::WriteOnly) && build.write("never fetched") == 13;
}

// The mirror lives in home's "mirror" folder and offers the configuration document the build
// generated for config (the launcher's own by default; another for a launcher built with other
// values). False when the document could not be copied or signed, or when the port is taken.
inline bool ServeDemoSite(DemoServer& server, const TempHome& home,
                          const QString& config = QStringLiteral("vantel_builtin_config")) {
    const QString mirror = home.path() + QStringLiteral("/mirror");
    QDir().mkpath(mirror);
    const QString document = mirror + QStringLiteral("/vantel_cfg.xml");
    // The document offers the launcher's own version, so its build is never fetched: a stand-in
    // is enough to sign the release, which the launcher requires of every document.
    if (!QFile::copy(BuildDir() + QStringLiteral("/generated/") + config +
                         QStringLiteral("/vantel_cfg.xml"),
                     document)) {
        std::fprintf(stderr, "the build's configuration document could not be copied\n");
        return false;
    }
    if (!WriteStandInBuild(mirror + QStringLiteral("/vantel")) || !SignReleaseMirror(mirror)) {
        std::fprintf(stderr, "the mirror could not be signed as a release\n");
        return false;
    }
    server.mount("/", (SourceDir() + QStringLiteral("/res/demo-site")).toStdString());
    server.mount("/tavo/config/vantel/zh_cn/", mirror.toStdString());
    if (!StartOnBuiltInPort(server, 47180)) {
        std::fprintf(stderr, "the demo port 47180 is taken\n");
        return false;
    }
    return true;
}

} // namespace vantel::test
