/*
 * Sets up the game window's surroundings for the tests and gives them a few helpers. SetUp resets
 * the global RemoteConfig to the built-in values, serves the demo site from the source tree and
 * checks that the game folder can be named. MakeWindow then builds a CVantelMainWnd whose save
 * callback writes the fixture's settings into that folder, and SavedLines reads them back.
 * OpenGamePage makes the window when there is none, opens server 12's page and waits until the
 * page's script defines openSound. XDoLive and DragPath drive real pointer input through xdotool.
 */
#include "GameWindowFixture.h"

#include "config/GameDataFolder.h"
#include "config/RemoteConfig.h"
#include "ProcessTools.h"
#include "skin/GdipButton.h"
#include "WebTestSupport.h"

#include <QCloseEvent>
#include <QProcess>
#include <QTest>

namespace vantel::test {

void LauncherStandIn::closeEvent(QCloseEvent* event) {
    // Counts every close so that tests can see the game window's end reach the launcher; the base
    // handler still runs, so the widget closes as usual.
    ++closes;
    QWidget::closeEvent(event);
}

void GameWindowFixture::SetUp() {
    // RemoteConfig is global, so it is reset first; otherwise texts that an earlier test set (menu
    // names, the title) would carry over.
    RemoteConfig = RemoteConfigValues{};
    ReadBuiltInConfig();
    server.mount("/", (SourceDir() + "/res/demo-site").toStdString());
    ASSERT_TRUE(server.start());
    // No game folder, as on a fresh install whose first configuration fetch failed: the
    // close's save makes it.
    ASSERT_TRUE(GameDataFolder(RemoteConfig).has_value());
    // "12" matches the s12 host in GamePage and the server_id=12 line that ExpectedLines expects.
    settings.server_id = QStringLiteral("12");
}

void GameWindowFixture::TearDown() {
    window.reset();
    server.stop();
}

QUrl GameWindowFixture::GamePage() const {
    return QUrl(QStringLiteral("http://s12.localhost:%1/login.php?loginname=demo&ticket=demo")
                    .arg(server.port()));
}

CVantelMainWnd& GameWindowFixture::MakeWindow() {
    WebHostOptions options;
    // The caption is read when each message is shown, so RemoteConfig edits made after the window
    // exists still take effect.
    options.messageCaption = [] { return RemoteConfig.TipName; };
    window = std::make_unique<CVantelMainWnd>(
        &launcher, options, &settings, [this] { (void)SaveLocalSettings(RemoteConfig, settings); });
    return *window;
}

void GameWindowFixture::OpenGamePage() {
    if (!window)
        MakeWindow();
    window->OpenGame(GamePage().toString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_NE(window->browser(), nullptr);
    ASSERT_TRUE(WaitForScript(window->browser(), "typeof openSound", "function"));
}

QStringList GameWindowFixture::SavedLines() const {
    const auto folder = GameDataFolder(RemoteConfig);
    // SetUp asserted that the folder can be named, so the optional holds a value here.
    const QByteArray bytes = ReadFile(*folder + SettingsFileName(RemoteConfig));
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void GameWindowFixture::ClickButton(int controlId) {
    CGdipButton* button = window->captionButton(controlId);
    ASSERT_NE(button, nullptr) << controlId;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

QStringList ExpectedLines(int width, int height, bool maximised) {
    return {"version=" + RemoteConfig.VantelNewVersion,
            "platform=" + RemoteConfig.PlatformName,
            "server_id=12",
            QStringLiteral("win_width=%1").arg(width),
            QStringLiteral("win_height=%1").arg(height),
            QStringLiteral("win_fullscreen=%1").arg(maximised ? 1 : 0)};
}

bool XDoLive(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    // Polls the state through WaitFor instead of blocking, so this process keeps handling its
    // events. It succeeds only when xdotool starts within 10 s, ends within 30 s and exits
    // normally with code 0.
    return xdotool.waitForStarted(10000) &&
           WaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 30000) &&
           xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

QStringList DragPath(QPoint from, QPoint travel) {
    QStringList path{"mousemove", QString::number(from.x()), QString::number(from.y()),
                     "mousedown", "1", "sleep", "0.3"};
    for (int step = 1; step <= 10; ++step) {
        // For travel (100, 50), step 3 gives from + (30, 15), and step 10 lands exactly on from +
        // travel.
        const QPoint at = from + travel * step / 10;
        path << "mousemove" << QString::number(at.x()) << QString::number(at.y()) << "sleep"
             << "0.03";
    }
    path << "sleep"
         << "0.2"
         << "mouseup"
         << "1";
    return path;
}

} // namespace vantel::test
