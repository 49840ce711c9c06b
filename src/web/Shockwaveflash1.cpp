#include "web/Shockwaveflash1.h"

#include "platform/FileContents.h"
#include "platform/PrivateFolder.h"
#include "web/CustomControlSite.h"
#include "web/HostedWebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace vantel {

namespace {

constexpr char kEmulatorScript[] = "ruffle.js";

QString FileUrl(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toHtmlEscaped();
}

// The page that plays the movie: the emulator starts by itself, without its splash screen or
// its unmute prompt; its view plays sound without waiting for a click.
QByteArray BannerPage(const QString& emulatorScript, const QString& moviePath) {
    return QStringLiteral("<!doctype html>\n<html><head><meta charset=\"utf-8\">\n"
                          "<style>html,body{margin:0;width:100%;height:100%;overflow:hidden;"
                          "background:#000}embed{display:block;width:100%;height:100%}</style>\n"
                          "<script>window.RufflePlayer = {config: {autoplay: \"on\", "
                          "splashScreen: false, unmuteOverlay: \"hidden\", contextMenu: \"off\", "
                          "letterbox: \"on\"}};</script>\n"
                          "<script src=\"%1\"></script>\n</head><body>\n"
                          "<embed src=\"%2\" width=\"100%\" height=\"100%\">\n</body></html>\n")
        .arg(FileUrl(emulatorScript), FileUrl(moviePath))
        .toUtf8();
}

bool HasEmulator(const QString& folder) {
    return !folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(kEmulatorScript));
}

} // namespace

CShockwaveflash1::CShockwaveflash1(QWidget* parent, const WebHostOptions& options)
    : QWidget(parent), m_options(options) {
    m_options.localFiles = true;
    m_options.playsWithoutGesture = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Shown only on request, and only with a movie (a parent's show does not show it).
    hide();
}

QString CShockwaveflash1::EmulatorFolder() {
    // Beside the executable (a release folder), then where an installed package keeps it.
    const QString home = QCoreApplication::applicationDirPath();
    for (const QString& folder :
         {home + QStringLiteral("/ruffle"), home + QStringLiteral("/../share/vantel/ruffle")}) {
        if (HasEmulator(folder))
            return QDir::cleanPath(folder);
    }
#ifdef VANTEL_EMULATOR_DIR
    if (const QString configured = QStringLiteral(VANTEL_EMULATOR_DIR); HasEmulator(configured))
        return configured;
#endif
    return {};
}

bool CShockwaveflash1::LoadMovie(int layer, const QString& moviePath) {
    if (layer != 0)
        return false;
    const QString emulator = EmulatorFolder();
    if (emulator.isEmpty() || !QFileInfo::exists(moviePath))
        return false;
    // The page lies beside the movie, in the player's own folder.
    const QString pagePath =
        QFileInfo(moviePath).absoluteDir().filePath(QStringLiteral("vantel-banner.html"));
    if (!ReplaceFile(pagePath, BannerPage(QDir(emulator).filePath(kEmulatorScript),
                                          QFileInfo(moviePath).absoluteFilePath())))
        return false;
    if (!m_player) {
        m_player = new HostedWebView(this, m_options);
        layout()->addWidget(m_player);
    }
    m_player->site()->load(QUrl::fromLocalFile(pagePath));
    return true;
}

void CShockwaveflash1::Play() {
    // The emulator plays on its own once loaded; this resumes a paused player.
    if (m_player)
        m_player->site()->runJavaScript(
            QStringLiteral("document.querySelectorAll('ruffle-embed, ruffle-object, ruffle-player')"
                           ".forEach(function (p) { if (p.play) p.play(); });"));
}

void CShockwaveflash1::setVisible(bool visible) {
    QWidget::setVisible(visible && m_player);
}

} // namespace vantel
