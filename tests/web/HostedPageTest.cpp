// Every hosted view, as a page meets it: real Chromium pages from the demo server, with the
// launcher's window.external, its own message boxes, and the player's input kept from the
// page where the launcher wants it.
#include "CaseName.h"
#include "DemoServer.h"
#include "MessageBoxRecorder.h"
#include "ProcessTools.h"
#include "Screenshots.h"
#include "TempHome.h"
#include "web/Explorer.h"
#include "web/Shockwaveflash1.h"
#include "web/WebBrowser2.h"
#include "WebTestSupport.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

const QString kCaption = QStringLiteral("温馨提示");

// The hosted views as a player meets them: the launcher's login page and the game view.
enum class View { LoginPage, GameView };

std::unique_ptr<HostedWebView> MakeView(View view, const WebHostOptions& options) {
    if (view == View::LoginPage)
        return std::make_unique<CExplorer>(nullptr, options);
    return std::make_unique<CWebBrowser2>(nullptr, options);
}

class HostedPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.mount("/", (SourceDir() + "/res/demo-site").toStdString());
        server.mount("/test/", (SourceDir() + "/tests/web/pages").toStdString());
        ASSERT_TRUE(server.start());
        options.messageCaption = [] { return kCaption; };
    }

    void TearDown() override { server.stop(); }

    QUrl Page(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const {
        return QUrl(QStringLiteral("http://%1:%2%3").arg(host).arg(server.port()).arg(path));
    }

    // Shows view as a window of its own with the keyboard focus in its page.
    static void ShowFocused(QWebEngineView& view) {
        view.resize(800, 600);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_TRUE(WaitFor([&] { return view.focusProxy() != nullptr; }, 30000));
        view.setFocus();
    }

    // The launcher's banner movie, written into the player's home; empty when it could not be.
    QString WriteBannerMovie() const {
        QFile resource(":/SWF/183");
        const QString path = home.path() + "/vantel.swf";
        if (!resource.open(QIODevice::ReadOnly) || !WriteFile(path, resource.readAll()))
            return {};
        return path;
    }

    // Runs check on the input page in the login page's view, then in the game view, each shown
    // with the keyboard focus in its page.
    void InEachViewOnInputPage(const std::function<void(View, HostedWebView&)>& check) {
        for (View kind : {View::LoginPage, View::GameView}) {
            SCOPED_TRACE(kind == View::LoginPage ? "login page" : "game view");
            const auto view = MakeView(kind, options);
            ASSERT_NO_FATAL_FAILURE(ShowFocused(*view));
            ASSERT_TRUE(LoadPage(view.get(), Page("/test/input.html")));
            check(kind, *view);
        }
    }

    TempHome home;
    DemoServer server;
    MessageBoxRecorder boxes;
    WebHostOptions options;
};

TEST_F(HostedPageTest, ExternalTellsEveryFrameItRunsInTheLauncher) {
    CExplorer view(nullptr, options);
    ASSERT_TRUE(LoadPage(&view, Page("/tavo/external.html")));
    EXPECT_TRUE(WaitForScript(&view, "document.getElementById('main').textContent", "true/true"))
        << "read and called in the main frame";
    EXPECT_TRUE(WaitForScript(&view,
                              "(function () { var f = document.getElementById('frame');"
                              "  var d = f.contentDocument;"
                              "  return d && d.getElementById('frame') ?"
                              "      d.getElementById('frame').textContent : ''; })()",
                              "true/true"))
        << "read and called in a frame";
    EXPECT_EQ(RunScript(&view, "[String(window.external.CB_IsOurCustomBrowser),"
                               " window.external.CB_IsOurCustomBrowser == true,"
                               " typeof window.external.cb_isourcustombrowser]")
                  .toList(),
              QVariantList({"true", true, "undefined"}))
        << "exactly that name";
}

TEST_F(HostedPageTest, ScriptBoxesAreTheLaunchersErrorBoxWithItsCaption) {
    CExplorer view(nullptr, options);
    ShowFocused(view);
    ASSERT_TRUE(LoadPage(&view, Page("/test/input.html")));

    RunScript(&view, "alert('first line\\nsecond \"quoted\" line')");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "first line\nsecond \"quoted\" line");
    EXPECT_EQ(boxes[0].caption, kCaption);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(boxes[0].owner, &view);

    // The player was offered OK only: the page is told no.
    EXPECT_EQ(RunScript(&view, "confirm('sure?')"), QVariant(false));
    EXPECT_EQ(RunScript(&view, "prompt('name?', 'x') === null"), QVariant(true));
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].text, "sure?");
    EXPECT_EQ(boxes[2].caption, kCaption);
}

// The right button: the login page never has it; the game page has its press, its release and
// its contextmenu event. Neither ever shows a menu.
struct RightButtonCase {
    const char* name;
    View view;
    bool reachesPage;
};

class RightButton : public HostedPageTest, public ::testing::WithParamInterface<RightButtonCase> {};

TEST_P(RightButton, ReachesOnlyTheGamePageAndShowsNoMenu) {
    const RightButtonCase& row = GetParam();
    const auto view = MakeView(row.view, options);
    ShowFocused(*view);
    ASSERT_TRUE(LoadPage(view.get(), Page("/test/input.html")));
    QWidget* input = InputWidget(view.get());

    QTest::mouseClick(input, Qt::RightButton, {}, QPoint(200, 200));
    // QTest's double click on a widget sends the second press alone and leaves the button
    // held for every later event of the run: release it, as the player's hand does.
    QTest::mouseDClick(input, Qt::RightButton, {}, QPoint(210, 200));
    QTest::mouseRelease(input, Qt::RightButton, {}, QPoint(210, 200));
    QTest::keyClick(input, Qt::Key_Menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // A left click after them shows when the page has had its input.
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_TRUE(WaitForScript(view.get(), "seen.indexOf('mouseup0') >= 0", true));
    const QString seen = RunScript(view.get(), "seen.join(' ')").toString();
    for (const char* event : {"mousedown2", "mouseup2", "contextmenu"})
        EXPECT_EQ(seen.contains(event), row.reachesPage) << event << " in: " << seen.toStdString();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Views, RightButton,
                         testing::Values(RightButtonCase{"login_page", View::LoginPage, false},
                                         RightButtonCase{"game_view", View::GameView, true}),
                         CaseName());

// Keys the launcher keeps from its pages: reload, open, print and new window in every view,
// with any modifier for F5 and every key while F5 is held; Escape belongs to the panel, so
// only the game page has it.
struct KeyCase {
    const char* name;
    std::function<void(QWidget*)> press;
    const char* seenAs; // how the page records the key
    bool reachesLoginPage;
    bool reachesGamePage;
};

class SwallowedKeys : public HostedPageTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SwallowedKeys, NeverReachThePage) {
    const KeyCase& row = GetParam();
    InEachViewOnInputPage([&](View kind, HostedWebView& view) {
        QWidget* input = InputWidget(&view);
        RunScript(&view, "document.getElementById('b').focus()");

        row.press(input);
        QTest::keyClick(input, Qt::Key_Z);
        ASSERT_TRUE(WaitForScript(&view, "seen.indexOf('key:z') >= 0", true))
            << "other keys reach the page";
        const QString seen = RunScript(&view, "seen.join(' ')").toString();
        const bool reaches = kind == View::LoginPage ? row.reachesLoginPage : row.reachesGamePage;
        EXPECT_EQ(seen.contains(QLatin1String(row.seenAs)), reaches) << seen.toStdString();
        EXPECT_EQ(RunScript(&view, "sessionStorage.loads"), QVariant("1")) << "no reload";
    });
}

std::function<void(QWidget*)> Click(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    return [=](QWidget* input) { QTest::keyClick(input, key, modifiers); };
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SwallowedKeys,
    testing::Values(
        KeyCase{"f5", Click(Qt::Key_F5), "key:f5", false, false},
        KeyCase{"shift_f5", Click(Qt::Key_F5, Qt::ShiftModifier), "key:shift+f5", false, false},
        KeyCase{"ctrl_f5", Click(Qt::Key_F5, Qt::ControlModifier), "key:ctrl+f5", false, false},
        KeyCase{"ctrl_o", Click(Qt::Key_O, Qt::ControlModifier), "key:ctrl+o", false, false},
        KeyCase{"ctrl_p", Click(Qt::Key_P, Qt::ControlModifier), "key:ctrl+p", false, false},
        KeyCase{"ctrl_n", Click(Qt::Key_N, Qt::ControlModifier), "key:ctrl+n", false, false},
        KeyCase{"ctrl_shift_n", Click(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier),
                "key:ctrl+shift+n", false, false},
        KeyCase{"letter_while_f5_held",
                [](QWidget* input) {
                    QTest::keyPress(input, Qt::Key_F5);
                    QTest::keyClick(input, Qt::Key_Q);
                    QTest::keyRelease(input, Qt::Key_F5);
                },
                "key:q", false, false},
        KeyCase{"escape", Click(Qt::Key_Escape), "key:escape", false, true}),
    CaseName());

TEST_F(HostedPageTest, CopyAndPasteWork) {
    CExplorer view(nullptr, options);
    ShowFocused(view);
    ASSERT_TRUE(LoadPage(&view, Page("/test/input.html")));
    QWidget* input = InputWidget(&view);
    RunScript(&view, "var a = document.getElementById('a'); a.focus(); a.select();");
    QTest::keyClick(input, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([] { return QGuiApplication::clipboard()->text() == "copy me"; }, 30000));
    RunScript(&view, "document.getElementById('b').focus()");
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(WaitForScript(&view, "document.getElementById('b').value", "copy me"));
}

// Selecting text by dragging or double-clicking: the game view selects only inside form
// fields; the login page, which the player may copy from, is left as it is.
struct SelectionCase {
    const char* name;
    std::function<void(QWidget*)> gesture;
    bool selectsInGame;
};

// A double click as the window system reports one.
void DoubleClick(QWidget* input, QPoint point) {
    QTest::mouseDClick(input->window()->windowHandle(), Qt::LeftButton, {},
                       input->mapTo(input->window(), point));
}

class TextSelection : public HostedPageTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(TextSelection, OnlyFormFieldsSelectInTheGameView) {
    const SelectionCase& row = GetParam();
    InEachViewOnInputPage([&](View kind, HostedWebView& view) {
        row.gesture(InputWidget(&view));
        // The page has had the gesture once its last release is recorded.
        ASSERT_TRUE(WaitForScript(&view, "seen[seen.length - 1]", "mouseup0"))
            << "seen: " << RunScript(&view, "seen.join(' ')").toString().toStdString();
        const QString selected = RunScript(&view, "selected()").toString();
        const bool expected = kind == View::LoginPage || row.selectsInGame;
        EXPECT_EQ(!selected.isEmpty(), expected) << "selected: " << selected.toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, TextSelection,
    testing::Values(
        SelectionCase{"drag_across_text",
                      [](QWidget* input) {
                          QTest::mousePress(input, Qt::LeftButton, {}, QPoint(5, 465));
                          for (int x = 40; x <= 400; x += 40)
                              QTest::mouseMove(input, QPoint(x, 465));
                          QTest::mouseRelease(input, Qt::LeftButton, {}, QPoint(400, 465));
                      },
                      false},
        SelectionCase{"double_click_word",
                      [](QWidget* input) { DoubleClick(input, QPoint(40, 465)); }, false},
        SelectionCase{"double_click_in_form_field",
                      [](QWidget* input) { DoubleClick(input, QPoint(30, 540)); }, true}),
    CaseName());

// Sound: the game view and the banner play without the player's click first; the login page
// keeps the engine's rule.
constexpr char kPlaySound[] = R"JS(
(function () {
    var rate = 8000, samples = 800, bytes = new ArrayBuffer(44 + samples), v = new DataView(bytes);
    function text(at, t) { for (var i = 0; i < t.length; i++) v.setUint8(at + i, t.charCodeAt(i)); }
    text(0, 'RIFF'); v.setUint32(4, 36 + samples, true); text(8, 'WAVE'); text(12, 'fmt ');
    v.setUint32(16, 16, true); v.setUint16(20, 1, true); v.setUint16(22, 1, true);
    v.setUint32(24, rate, true); v.setUint32(28, rate, true); v.setUint16(32, 1, true);
    v.setUint16(34, 8, true); text(36, 'data'); v.setUint32(40, samples, true);
    for (var i = 0; i < samples; i++) v.setUint8(44 + i, 128);
    var audio = new Audio(URL.createObjectURL(new Blob([bytes], {type: 'audio/wav'})));
    window.played = 'pending';
    audio.play().then(function () { window.played = 'played'; },
                      function (e) { window.played = e.name; });
})()
)JS";

QString PlayWithoutGesture(QWebEngineView* view) {
    RunScript(view, QString::fromLatin1(kPlaySound));
    QVariant result;
    WaitFor(
        [&] {
            result = RunScript(view, "window.played");
            return result.toString() != "pending";
        },
        30000);
    return result.toString();
}

TEST_F(HostedPageTest, GameViewAndBannerPlaySoundWithoutAClick) {
    for (View kind : {View::LoginPage, View::GameView}) {
        const auto view = MakeView(kind, options);
        ASSERT_TRUE(LoadPage(view.get(), Page("/test/input.html")));
        EXPECT_EQ(PlayWithoutGesture(view.get()),
                  kind == View::GameView ? "played" : "NotAllowedError")
            << (kind == View::LoginPage ? "login page" : "game view");
    }

    if (CShockwaveflash1::EmulatorFolder().isEmpty())
        GTEST_SKIP() << "the Flash emulator is not installed (scripts/install-deps)";
    const QString moviePath = WriteBannerMovie();
    ASSERT_FALSE(moviePath.isEmpty());
    CShockwaveflash1 banner(nullptr, options);
    ASSERT_TRUE(banner.LoadMovie(0, moviePath));
    ASSERT_TRUE(WaitForLocalPage(banner.player()));
    EXPECT_EQ(PlayWithoutGesture(banner.player()), "played") << "banner";
}

// A page whose renderer ends: the view says so and offers to load its address again; a page
// that ends within its first seconds is loaded again once by itself.
struct EndedCase {
    const char* name;
    View view;
};

class EndedPage : public HostedPageTest, public ::testing::WithParamInterface<EndedCase> {
protected:
    static void KillRenderer(HostedWebView& view) {
        const qint64 pid = view.page()->renderProcessPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    }
    static QWidget* Notice(HostedWebView& view) {
        return view.findChild<QWidget*>("pageEndedNotice");
    }
    static bool NoticeShown(HostedWebView& view) {
        return Notice(view) && Notice(view)->isVisible();
    }
};

TEST_P(EndedPage, ShowsANoticeThatLoadsTheAddressAgain) {
    const auto view = MakeView(GetParam().view, options);
    ShowFocused(*view);
    const std::string path = "/test/input.html";
    ASSERT_TRUE(view->Navigate(Page(QString::fromStdString(path) + "?server=12").toString()));
    ASSERT_TRUE(WaitForScript(view.get(), "sessionStorage.loads", "1"));

    // Just after its start: loaded again by itself, without a word.
    KillRenderer(*view);
    ASSERT_TRUE(WaitFor([&] { return server.requestCount(path) == 2; }, 15000))
        << "not loaded again by itself";
    EXPECT_TRUE(WaitForScript(view.get(), "document.readyState", "complete"));
    EXPECT_FALSE(NoticeShown(*view));

    // Ended again: once was enough; the player is told.
    RunScript(view.get(), "history.replaceState(null, '', '?moved')");
    KillRenderer(*view);
    ASSERT_TRUE(WaitFor([&] { return NoticeShown(*view); }, 15000)) << "no notice";
    EXPECT_EQ(server.requestCount(path), 2u);
    auto* button = Notice(*view)->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->text().isEmpty());
    EXPECT_TRUE(Notice(*view)->geometry().contains(view->rect().center()));
    KeepScreenshot(view->grab().toImage(),
                   QStringLiteral("page-ended-%1.png").arg(QString::fromUtf8(GetParam().name)));

    // The page had moved on by then: the button loads the address the view was given.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return server.requestCount(path) == 3; }, 15000));
    EXPECT_TRUE(WaitForScript(view.get(), "location.search", "?server=12"));
    EXPECT_FALSE(NoticeShown(*view));
}

INSTANTIATE_TEST_SUITE_P(Views, EndedPage,
                         testing::Values(EndedCase{"login_page", View::LoginPage},
                                         EndedCase{"game_view", View::GameView}),
                         CaseName());

TEST_F(HostedPageTest, GamePageGetsItsScriptCallsAndLosesScrollBarsInEveryFrame) {
    CWebBrowser2 game(nullptr, options);
    ASSERT_TRUE(LoadPage(&game, Page("/login.php?loginname=demo", "s12.localhost")));

    const QString awkward = QStringLiteral("it's \"quoted\" \\ back\\slashed\nand </script> 声");
    std::optional<bool> called;
    game.CallPageScript("showFlashplayerController", {awkward, "2"},
                        [&](bool made) { called = made; });
    ASSERT_TRUE(WaitFor([&] { return called.has_value(); }, 30000));
    EXPECT_TRUE(*called);
    EXPECT_EQ(RunScript(&game, "window.lastCall.args").toList(), QVariantList({awkward, "2"}));

    called.reset();
    game.CallPageScript("noSuchFunction", {"x"}, [&](bool made) { called = made; });
    ASSERT_TRUE(WaitFor([&] { return called.has_value(); }, 30000));
    EXPECT_FALSE(*called) << "a missing function is skipped";
    EXPECT_EQ(RunScript(&game, "window.lastCall.name"), QVariant("showFlashplayerController"));

    const QString bodyStyle = "(function (d) { return d && d.body ? [d.body.style.overflow,"
                              " d.body.style.borderStyle, String(d.body.getAttribute('scroll'))]"
                              " : []; })";
    EXPECT_EQ(RunScript(&game, bodyStyle + "(document)").toList(),
              QVariantList({"hidden", "none", "no"}));
    ASSERT_TRUE(LoadPage(&game, Page("/tavo/external.html")));
    EXPECT_TRUE(WaitForScript(&game,
                              bodyStyle + "(document.getElementById('frame').contentDocument)",
                              QVariantList({"hidden", "none", "no"})))
        << "a frame's document is adjusted too";

    // The launcher's own page is left as it is.
    CExplorer launcher(nullptr, options);
    ASSERT_TRUE(LoadPage(&launcher, Page("/tavo/external.html")));
    EXPECT_EQ(RunScript(&launcher, bodyStyle + "(document)").toList(),
              QVariantList({"", "", "null"}));
}

TEST_F(HostedPageTest, OnlyWebAddressesAreNavigated) {
    CExplorer view(nullptr, options);
    EXPECT_FALSE(view.Navigate("file:///etc/passwd"));
    EXPECT_FALSE(view.Navigate("javascript:alert(1)"));
    EXPECT_FALSE(view.Navigate(""));
    EXPECT_TRUE(view.Navigate(Page("/tavo/index.html").toString()));
    ASSERT_TRUE(WaitFor([&] { return !view.page()->isLoading() && view.url().isValid(); }, 60000));
    // A page cannot lead the view to a local file either.
    RunScript(&view, "location.href = 'file:///etc/hostname'");
    EXPECT_TRUE(LoadPage(&view, Page("/tavo/index.html")));
    EXPECT_EQ(view.url().scheme(), "http");
}

TEST_F(HostedPageTest, BannerPlaysTheMovieWithTheEmulator) {
    if (CShockwaveflash1::EmulatorFolder().isEmpty())
        GTEST_SKIP() << "the Flash emulator is not installed (scripts/install-deps)";
    const QString moviePath = WriteBannerMovie();
    ASSERT_FALSE(moviePath.isEmpty());

    QWidget panel;
    panel.resize(935, 555);
    CShockwaveflash1 banner(&panel, options);
    banner.setGeometry(-10, 0, 886, 536);
    panel.show();
    EXPECT_FALSE(banner.isVisible()) << "no movie, no banner";
    ASSERT_TRUE(banner.LoadMovie(0, moviePath));
    banner.Play();
    banner.show();
    EXPECT_TRUE(banner.isVisible());
    // The movie draws a scene of many colours; the empty page is one colour.
    int colours = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            colours = ColoursIn(banner.grab().toImage());
            return colours > 50;
        },
        60000))
        << "colours on the banner: " << colours;
    EXPECT_FALSE(banner.LoadMovie(1, moviePath)) << "only layer 0";
}

} // namespace
