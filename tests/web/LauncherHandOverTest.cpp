// The launcher's browser on the real demo site: the hand-over from the login page to the game
// window through real navigations, the browser's parking place, and the launcher's run going
// on out of sight while the game is played.
#include "app/VantelApp.h"
#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "DemoServer.h"
#include "DemoSite.h"
#include "gamewnd/VantelMainWnd.h"
#include "launcher/VantelInfoBackDialog.h"
#include "launcher/VantelInfoForeDialog.h"
#include "LauncherViews.h"
#include "MessageBoxRecorder.h"
#include "ProcessTools.h"
#include "TempHome.h"
#include "web/Explorer.h"
#include "web/Shockwaveflash1.h"
#include "WebTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// The demo site's port, as written in the table's addresses and in the expected game address of
// the hidden-run test.
constexpr int kDemoPort = 47180;
// Where the launcher's browser sits until the login page commits: ten pixels square, just left of
// the panel's edge, out of view.
const QRect kParking(-10, 0, 10, 10);
// The launcher browser's rectangle on the panel once the login page has committed.
const QRect kRect8(280, 193, 488, 302);

// Makes a JavaScript string literal by writing a one-element JSON array and cutting off its
// brackets. For example, it's becomes ["it's"] and then "it's", with quotes and backslashes
// escaped by the JSON writer.
QString JsString(const QString& text) {
    const QByteArray list = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(list.mid(1, list.size() - 2));
}

// True only once the browser is at the configured login address and its load has ended, so a
// navigation that has started but not finished does not count.
bool LoginPageShown(CExplorer* browser) {
    return browser->url() == QUrl(RemoteConfig.VantelMain) && !browser->page()->isLoading();
}

// One navigation from the login page: the address, whether an iframe asks for it rather than the
// main frame, whether the launcher should hand it to the game window, and the server number it
// should store.
struct HandOverCase {
    const char* name;
    const char* address;
    bool inFrame;
    bool handedOver;
    const char* serverId;
};

// One launcher for every row: each row starts from the login page, as the player would.
class HandOverTest : public ::testing::TestWithParam<HandOverCase> {
protected:
    // Built once for all rows. The game-window callback is replaced so that a hand-over only
    // records its address and opens no game window.
    static void SetUpTestSuite() {
        s_home = new TempHome;
        s_server = new DemoServer;
        ASSERT_TRUE(ServeDemoSite(*s_server, *s_home)) << "the demo port is taken";
        s_boxes = new MessageBoxRecorder;
        s_app = new CVantelApp({"vantel"});
        s_app->launcherContext().openGameWindow = [](const QString& url) { s_opened << url; };
        s_back = new CVantelInfoBackDialog(s_app->launcherContext());
        s_back->show();
    }

    // Deleted in the reverse order of creation: the dialog goes before the app whose launcher
    // context it holds, and the server before the home it serves from.
    static void TearDownTestSuite() {
        delete s_back;
        delete s_app;
        delete s_boxes;
        delete s_server;
        delete s_home;
    }

    static inline TempHome* s_home = nullptr;
    static inline DemoServer* s_server = nullptr;
    static inline MessageBoxRecorder* s_boxes = nullptr;
    static inline CVantelApp* s_app = nullptr;
    static inline CVantelInfoBackDialog* s_back = nullptr;
    // Addresses the launcher asked to open as a game window since the row's clear.
    static inline QStringList s_opened;
};

TEST_P(HandOverTest, LoginPageNavigationHandsTheGameOver) {
    const HandOverCase& row = GetParam();
    // A row that hands over hides the dialog, so the next row shows it again.
    if (!s_back->isVisible())
        s_back->show();
    CExplorer* browser = WaitForLoginBrowser(*s_back);
    ASSERT_NE(browser, nullptr);
    // A row without a hand-over leaves the browser on its own address, so the next row brings it
    // back to the login page first.
    if (!LoginPageShown(browser))
        browser->Navigate(RemoteConfig.VantelMain);
    ASSERT_TRUE(WaitFor([&] { return LoginPageShown(browser); }, 60000));
    s_opened.clear();
    // A value no address yields, so a row can tell whether the hand-over stored a server number or
    // kept the previous one.
    s_app->localSettings().server_id = "unset";
    // Cleared so that the request count checked later covers only this row's navigation.
    s_server->clearRequests();

    const QString address = QString::fromLatin1(row.address);
    std::optional<bool> seenInMainFrame;
    // Only the navigation to the row's address is watched. It is compared fully encoded, as the
    // table writes it, and records whether the browser reported it as the main frame.
    const auto watch = QObject::connect(browser, &CExplorer::BeforeNavigate2, browser,
                                        [&](const QUrl& url, bool isMainFrame, bool*) {
                                            if (url.toString(QUrl::FullyEncoded) == address)
                                                seenInMainFrame = isMainFrame;
                                        });
    RunScript(browser, row.inFrame ? "var f = document.createElement('iframe');"
                                     "f.src = " +
                                         JsString(address) + "; document.body.appendChild(f);"
                                   : "location.href = " + JsString(address) + ";");
    ASSERT_TRUE(WaitFor([&] { return seenInMainFrame.has_value(); }, 30000));
    QObject::disconnect(watch);
    // An iframe's navigation must be reported as not the main frame, and a location.href change as
    // the main frame.
    EXPECT_EQ(*seenInMainFrame, !row.inFrame);

    if (row.handedOver) {
        EXPECT_EQ(s_opened, QStringList{address});
        EXPECT_EQ(s_app->localSettings().server_id, row.serverId);
        EXPECT_FALSE(s_back->isVisible());
        EXPECT_FALSE(s_back->fore()->isVisible());
        // After the hand-over the launcher's browser returns to the login page, ready for the next
        // run.
        EXPECT_TRUE(WaitFor([&] { return LoginPageShown(browser); }, 60000))
            << "the launcher's browser is back on the login page";
        // The demo server serves these paths. A hand-over that loaded them in the launcher would
        // show up as requests here.
        EXPECT_EQ(s_server->requestCount("/login.php") + s_server->requestCount("/game"), 0u)
            << "the launcher does not load the game itself";
    } else {
        EXPECT_TRUE(s_opened.isEmpty());
        EXPECT_EQ(s_app->localSettings().server_id, "unset");
        EXPECT_TRUE(s_back->isVisible());
        // The navigation goes ahead in the launcher's browser.
        EXPECT_TRUE(WaitFor(
            [&] {
                return browser->url().toString(QUrl::FullyEncoded) == address &&
                       !browser->page()->isLoading();
            },
            60000));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Navigations, HandOverTest,
    ::testing::Values(
        HandOverCase{.name = "marker_in_41_characters",
                     .address = "http://s1.localhost/login.php?loginname=a",
                     .inFrame = false,
                     .handedOver = false,
                     .serverId = ""},
        HandOverCase{.name = "marker_in_42_characters",
                     .address = "http://s1.localhost/login.php?loginname=ab",
                     .inFrame = false,
                     .handedOver = true,
                     .serverId = "1"},
        HandOverCase{.name = "login_marker",
                     .address = "http://s12.localhost:47180/login.php?loginname=demo&t=1",
                     .inFrame = false,
                     .handedOver = true,
                     .serverId = "12"},
        HandOverCase{.name = "game_main_marker",
                     .address = "http://s7.localhost:47180/game?dshbgamemain=curwin",
                     .inFrame = false,
                     .handedOver = true,
                     .serverId = "7"},
        HandOverCase{.name = "no_marker",
                     .address = "http://s7.localhost:47180/tavo/index.html?loginname=demo",
                     .inFrame = false,
                     .handedOver = false,
                     .serverId = ""},
        HandOverCase{.name = "secure_scheme",
                     .address = "https://s12.localhost:47180/login.php?loginname=demo",
                     .inFrame = false,
                     .handedOver = true,
                     .serverId = "s12"},
        HandOverCase{.name = "dotted_digit_host",
                     .address = "http://127.0.0.1:47180/login.php?loginname=demo",
                     .inFrame = false,
                     .handedOver = true,
                     .serverId = "27"},
        // No server number can be read: the previous one is kept.
        HandOverCase{.name = "no_dot",
                     .address = "http://localhost:47180/game?dshbgamemain=curwin&x=1",
                     .inFrame = false,
                     .handedOver = true,
                     .serverId = "unset"},
        // "version" would be read back from the settings file as the launcher's version.
        HandOverCase{.name = "settings_key_as_server_number",
                     .address = "http://sversion.localhost:47180/login.php?loginname=demo",
                     .inFrame = false,
                     .handedOver = true,
                     .serverId = "unset"},
        HandOverCase{.name = "frame_navigating",
                     .address = "http://s3.localhost:47180/login.php?loginname=demo",
                     .inFrame = true,
                     .handedOver = true,
                     .serverId = "3"}),
    vantel::test::CaseName());

// Each test has its own home, server and message-box recorder and builds its own launcher, unlike
// the shared launcher of the hand-over rows.
class LauncherBrowserTest : public ::testing::Test {
protected:
    TempHome home;
    DemoServer server;
    MessageBoxRecorder boxes;
};

TEST_F(LauncherBrowserTest, ParkedUntilTheLoginPageCommitsThenInItsRectangle) {
    // The two-second delay keeps the page uncommitted long enough to see the browser still parked.
    ServerFault slow;
    slow.delay = std::chrono::milliseconds(2000);
    server.setFault("/tavo/login/index.html", slow);
    // The login page never finishes loading: its style sheet does not come.
    ServerFault silent;
    // A style sheet that never arrives keeps the page from finishing, which separates commit from
    // finish.
    silent.hang = true;
    server.setFault("/site.css", silent);
    ASSERT_TRUE(ServeDemoSite(server, home));

    CVantelApp app({"vantel"});
    CVantelInfoBackDialog back(app.launcherContext());
    back.show();
    CExplorer* browser = WaitForLoginBrowser(back);
    ASSERT_NE(browser, nullptr);
    bool finished = false;
    QObject::connect(browser, &CExplorer::DocumentComplete, browser, [&] { finished = true; });

    // Once the server has the request, the browser has asked for the page but cannot have
    // committed it, because of the delay.
    ASSERT_TRUE(WaitFor([&] { return server.requestCount("/tavo/login/index.html") > 0; }, 30000));
    EXPECT_EQ(browser->geometry(), kParking) << "asked for, not yet committed";
    EXPECT_TRUE(WaitFor([&] { return browser->geometry() == kRect8; }, 30000));
    EXPECT_FALSE(finished) << "placed when the page committed, not when it finished";
    // The login page does not finish: the banner comes after a while all the same.
    ASSERT_NE(WaitForBanner(back), nullptr);
    // The default configuration served here has FlashHide "0".
    EXPECT_FALSE(back.fore()->flash()->isVisible()) << "FlashHide 0: no banner";
    EXPECT_FALSE(back.fore()->flash()->HasMovie()) << "FlashHide 0: nothing played";
    // Stopped while the app and dialog still exist.
    server.stop();
}

TEST_F(LauncherBrowserTest, RunGoesOnHiddenAfterTheHandOverUntilTheGameIsClosed) {
    ASSERT_TRUE(ServeDemoSite(server, home));
    CVantelApp app({"vantel"});
    CVantelInfoBackDialog back(app.launcherContext());
    WebHostOptions options;
    options.messageCaption = [] { return RemoteConfig.TipName; };
    // The game window is a child of the launcher dialog. The hand-over callback routes the game
    // address into it, as the real launcher would.
    CVantelMainWnd game(&back, options);
    app.launcherContext().openGameWindow = [&](const QString& url) { game.OpenGame(url); };

    // runReturned turns true only after exec returns. runningWhileHidden records whether it was
    // still false when the game view was checked.
    bool runReturned = false;
    std::optional<bool> runningWhileHidden;
    QString gameHost;
    QString gameUrl;
    // Every step ends the run when it cannot go on, so a failure cannot keep the test waiting.
    QTimer::singleShot(0, [&] {
        CExplorer* browser = WaitForLoginBrowser(back);
        if (!browser || !WaitFor([&] { return LoginPageShown(browser); }, 60000)) {
            back.close();
            return;
        }
        // The player logs in on the demo login page.
        RunScript(browser, "document.querySelector('button[type=submit]').click()");
        if (!WaitFor([&] { return !back.isVisible() && game.browser(); }, 30000)) {
            back.close();
            return;
        }
        // Queued so that it runs inside whatever event loop is spinning once the dialog has
        // hidden. If exec had already returned, it would record false and leave the game open.
        QTimer::singleShot(0, [&] {
            runningWhileHidden = !runReturned;
            if (!runReturned && game.browser()) {
                CWebBrowser2* view = game.browser();
                WaitFor([&] { return view->isVisible() && !view->page()->isLoading(); }, 60000);
                gameHost = view->url().host();
                gameUrl = game.gameUrl(); // the close empties it
                game.close();
            }
        });
    });
    // Blocks until the launcher's run ends. Both queued steps run inside this call's event loop
    // unless a step closes the dialog first.
    back.exec();
    runReturned = true;
    // If the inner step has not run yet, this waits up to ten seconds for it.
    WaitFor([&] { return runningWhileHidden.has_value(); }, 10000);

    EXPECT_EQ(runningWhileHidden, std::optional<bool>(true)) << "the run went on while hidden";
    EXPECT_EQ(gameHost, "s12.localhost") << "the game page in its own view";
    EXPECT_EQ(
        gameUrl,
        QString("http://s12.localhost:%1/login.php?loginname=demo&ticket=demo").arg(kDemoPort));
    EXPECT_EQ(app.localSettings().server_id, "12");
    // Closing the game window drops its browser view.
    EXPECT_EQ(game.browser(), nullptr) << "closing the game window ended the run";
}

} // namespace
