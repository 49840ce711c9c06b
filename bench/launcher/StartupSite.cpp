#include "StartupSite.h"

#include "PortListeners.h"
#include "SitePaths.h"

#include <cstdio>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace vantel::bench::startup {

namespace {

// Asks for kMarkerPath once the page's load event has fired: the style sheet is in and applied
// by then.
constexpr char kMarkerScript[] =
    "<script>\n"
    "addEventListener('load', function () {\n"
    "  fetch('/vantel-bench/loaded', {cache: 'no-store'}).catch(function () {});\n"
    "});\n"
    "</script>\n";

// The login page with the marker script, in a folder of its own.
bool WriteMarkedPage(const QString& site, const QString& folder) {
    QFile original(QDir(site).filePath(QStringLiteral("tavo/login/index.html")));
    if (!original.open(QIODevice::ReadOnly))
        return false;
    QByteArray page = original.readAll();
    const qsizetype body = page.lastIndexOf("</body>");
    if (body < 0)
        return false;
    page.insert(body, kMarkerScript);
    QDir().mkpath(folder);
    QFile marked(QDir(folder).filePath(QStringLiteral("index.html")));
    return marked.open(QIODevice::WriteOnly) && marked.write(page) == page.size();
}

// vantel-sign release on the mirror, its report kept out of the bench's table.
bool SignRelease(const BenchInputs& inputs, const QString& mirror) {
    QProcess signer;
    signer.setStandardOutputFile(QProcess::nullDevice());
    signer.start(inputs.signer, {QStringLiteral("release"), inputs.signingKey, mirror});
    return signer.waitForFinished(60000) && signer.exitStatus() == QProcess::NormalExit &&
           signer.exitCode() == 0;
}

} // namespace

std::optional<BenchInputs> FindInputs(const Options& options) {
    const QDir build(QFileInfo(options.build).absoluteFilePath());
    BenchInputs inputs;
    inputs.launcher = options.launcher.isEmpty() ? build.filePath(QStringLiteral("vantel"))
                                                 : QFileInfo(options.launcher).absoluteFilePath();
    inputs.reference =
        options.reference.isEmpty()
            ? build.filePath(QStringLiteral("bench/launcher/vantel-bench-launcher-webview"))
            : QFileInfo(options.reference).absoluteFilePath();
    inputs.builtInConfig =
        build.filePath(QStringLiteral("generated/vantel_builtin_config/vantel_cfg.xml"));
    inputs.site = QDir(options.source).filePath(QStringLiteral("res/demo-site"));
    inputs.handOverPage =
        QDir(options.source).filePath(QStringLiteral("bench/launcher/handover-page"));
    inputs.signer = build.filePath(QStringLiteral("vantel-sign"));
    inputs.signingKey = build.filePath(QStringLiteral("update-key/update.key"));
    for (const QString& needed : {inputs.launcher, inputs.reference, inputs.builtInConfig,
                                  inputs.site, inputs.handOverPage}) {
        if (!QFileInfo::exists(needed)) {
            std::fprintf(stderr,
                         "missing %s (build vantel and vantel-bench-launcher-webview first)\n",
                         qPrintable(needed));
            return std::nullopt;
        }
    }
    return inputs;
}

std::optional<SiteFolders> PrepareSite(const BenchInputs& inputs, const QString& scratch) {
    // The mirror offers the launcher's own version, so it starts without updating.
    const SiteFolders folders{QDir(scratch).filePath(QStringLiteral("mirror")),
                              QDir(scratch).filePath(QStringLiteral("login"))};
    QDir().mkpath(folders.mirror);
    // Bound to the launcher as its release and signed with the build's demo key, as the
    // launcher uses only such a document.
    const QString mirrorConfig = QDir(folders.mirror).filePath(QStringLiteral("vantel_cfg.xml"));
    if (!QFile::copy(inputs.builtInConfig, mirrorConfig) ||
        !QFile::copy(inputs.launcher, QDir(folders.mirror).filePath(QStringLiteral("vantel"))) ||
        !SignRelease(inputs, folders.mirror) ||
        !WriteMarkedPage(inputs.site, folders.loginPage)) {
        std::fputs("cannot prepare the demo site\n", stderr);
        return std::nullopt;
    }
    return folders;
}

bool StartSite(DemoServer& server, RunClock& clock, const BenchInputs& inputs,
               const SiteFolders& folders, int port) {
    server.mount("/", inputs.site.toStdString());
    server.mount("/tavo/login/", folders.loginPage.toStdString());
    server.mount(kMirrorPrefix, folders.mirror.toStdString());
    server.mount(kHandOverPagePath, inputs.handOverPage.toStdString());
    server.setLog([&clock](const std::string& line) { clock.request(line); });
    // A demo server built before taken ports were refused would share its connections.
    if (ListenersOn(port) > 0) {
        std::fprintf(stderr,
                     "something already listens on 127.0.0.1:%d, the launcher's built-in site; "
                     "stop it (another demo server?) and run again\n",
                     port);
        return false;
    }
    if (!server.start(port)) {
        std::fprintf(stderr,
                     "cannot listen on 127.0.0.1:%d (the launcher's built-in configuration "
                     "points there; is another demo server running?)\n",
                     port);
        return false;
    }
    return true;
}

} // namespace vantel::bench::startup
