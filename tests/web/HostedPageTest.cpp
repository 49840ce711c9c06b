// Every hosted view, as a page meets it: real Chromium pages from the demo server, with the
// launcher's window.external, its own message boxes, and the player's input kept from the
// page where the launcher wants it.
#include "DemoServer.h"
#include "MessageBoxRecorder.h"
#include "ProcessTools.h"
#include "TempHome.h"
#include "web/Explorer.h"
#include "web/Shockwaveflash1.h"
#include "web/WebBrowser2.h"
#include "WebTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace vantel;
using namespace vantel::test;

namespace {

const QString kCaption = QStringLiteral("温馨提示");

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

TEST_F(HostedPageTest, RightButtonNeverReachesThePageAndShowsNoMenu) {
    CExplorer view(nullptr, options);
    ShowFocused(view);
    ASSERT_TRUE(LoadPage(&view, Page("/test/input.html")));
    QWidget* input = InputWidget(&view);

    QTest::mouseClick(input, Qt::RightButton, {}, QPoint(200, 200));
    QTest::mouseDClick(input, Qt::RightButton, {}, QPoint(210, 200));
    QTest::keyClick(input, Qt::Key_Menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // A left click after them shows when the page has had its input.
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(200, 200));
    QVariant seen;
    EXPECT_TRUE(WaitForScript(&view, "seen.indexOf('mouseup0') >= 0", true));
    seen = RunScript(&view, "seen.join(' ')");
    EXPECT_FALSE(seen.toString().contains("mousedown2")) << seen.toString().toStdString();
    EXPECT_FALSE(seen.toString().contains("contextmenu")) << seen.toString().toStdString();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(HostedPageTest, ReloadOpenPrintAndNewWindowKeysAreSwallowedCopyAndPasteWork) {
    CExplorer view(nullptr, options);
    ShowFocused(view);
    ASSERT_TRUE(LoadPage(&view, Page("/test/input.html")));
    QWidget* input = InputWidget(&view);
    RunScript(&view, "document.getElementById('b').focus()");

    QTest::keyClick(input, Qt::Key_F5);
    QTest::keyClick(input, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_Z);
    ASSERT_TRUE(WaitForScript(&view, "document.getElementById('b').value", "z"))
        << "other keys reach the page";
    const QString seen = RunScript(&view, "seen.join(' ')").toString();
    for (const char* key : {"key:f5", "key:ctrl+o", "key:ctrl+p", "key:ctrl+n"})
        EXPECT_FALSE(seen.contains(key)) << key << " reached the page: " << seen.toStdString();
    EXPECT_EQ(RunScript(&view, "sessionStorage.loads"), QVariant("1")) << "no reload";

    RunScript(&view, "var a = document.getElementById('a'); a.focus(); a.select();"
                     "document.getElementById('b').value = '';");
    QTest::keyClick(input, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([] { return QGuiApplication::clipboard()->text() == "copy me"; }, 30000));
    RunScript(&view, "document.getElementById('b').focus()");
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(WaitForScript(&view, "document.getElementById('b').value", "copy me"));
}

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
    QFile resource(":/SWF/183");
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QString moviePath = home.path() + "/vantel.swf";
    ASSERT_TRUE(WriteFile(moviePath, resource.readAll()));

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
