// Windows that pages open, and the addresses a page or any of its frames could hand to the
// desktop: only an http or https address asked for as a new window reaches the player's web
// browser, and nothing else ever reaches xdg-open (a stand-in on PATH records what does).
// Qt hands an address to xdg-open only through a real window system, so this runs on the X
// server of the test run.
#include "CaseName.h"
#include "DemoServer.h"
#include "DesktopOpenLog.h"
#include "MessageBoxRecorder.h"
#include "ProcessTools.h"
#include "TempHome.h"
#include "web/Explorer.h"
#include "web/WebBrowser2.h"
#include "WebTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <QGuiApplication>
#include <QTest>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// Where the page's link and its frame's link are, and the link that opens the closing marker.
constexpr QPoint kPageLink{100, 50};
constexpr QPoint kFrameLink{100, 250};
constexpr QPoint kDoneLink{350, 50};
// An opened window reaches the stand-in within this time; the marker is waited for so long.
constexpr int kOpenTimeoutMs = 15000;

struct WindowCase {
    const char* name;
    const char* how;     // as arm.js takes it: "blank", "open" or "follow"
    const char* address; // "%1" stands for the demo server's "http://127.0.0.1:port"
    bool toBrowser;      // the address reaches the player's web browser
};

class PageWindows : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (DISPLAY): without one Qt starts no xdg-open";
        server.mount("/test/", (SourceDir() + "/tests/web/pages").toStdString());
        ASSERT_TRUE(server.start());
    }
    void TearDown() override { server.stop(); }

    QString Base() const { return QString::fromStdString(server.baseUrl()); }

    // Arms the link of the page (frame false) or of its frame and clicks it as the player would.
    void ClickArmed(HostedWebView& view, bool frame, const QString& how, const QString& address) {
        const QString document =
            frame ? QStringLiteral("document.getElementById('frame').contentWindow")
                  : QStringLiteral("window");
        RunScript(&view,
                  QStringLiteral("%1.arm(%2, %3)").arg(document, Quoted(how), Quoted(address)));
        QTest::mouseClick(InputWidget(&view), Qt::LeftButton, {}, frame ? kFrameLink : kPageLink);
    }

    static QString Quoted(const QString& text) {
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }

    TempHome home;
    DesktopOpenLog desktop;
    DemoServer server;
    MessageBoxRecorder boxes;
};

TEST_P(PageWindows, OnlyWebAddressesReachTheBrowserFromAnyFrame) {
    const WindowCase& row = GetParam();
    const QString address = QString::fromLatin1(row.address).replace(QLatin1String("%1"), Base());
    const QString done = Base() + QStringLiteral("/done");
    // A frame follows its own link: only that way is a frame's; a new window is asked for
    // from the page and from its frame.
    const std::vector<bool> places = QLatin1String(row.how) == QLatin1String("follow")
                                         ? std::vector{true}
                                         : std::vector{false, true};

    for (const char* kind : {"login_page", "game_view"}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<HostedWebView> view;
        if (QLatin1String(kind) == QLatin1String("login_page"))
            view = std::make_unique<CExplorer>(nullptr, WebHostOptions{});
        else
            view = std::make_unique<CWebBrowser2>(nullptr, WebHostOptions{});
        view->resize(800, 600);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(LoadPage(view.get(), QUrl(Base() + "/test/windows.html")));
        ASSERT_TRUE(WaitForScript(
            view.get(), "typeof document.getElementById('frame').contentWindow.arm", "function"));
        desktop.clear();

        for (bool frame : places)
            ClickArmed(*view, frame, QString::fromLatin1(row.how), address);
        // What the clicks hand out is on its way before the marker's window is asked for.
        RunScript(view.get(),
                  QStringLiteral("document.getElementById('done').href = '%1'").arg(done));
        QTest::mouseClick(InputWidget(view.get()), Qt::LeftButton, {}, kDoneLink);
        ASSERT_TRUE(desktop.WaitForOpened(done, kOpenTimeoutMs))
            << "a new window's web address never reached the browser; opened: "
            << desktop.opened().join(' ').toStdString();

        QStringList expected;
        if (row.toBrowser)
            for (std::size_t i = 0; i < places.size(); ++i)
                expected << address;
        QStringList opened = desktop.opened();
        opened.removeAll(done);
        EXPECT_EQ(opened, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, PageWindows,
    testing::Values(
        WindowCase{"blank_link_http", "blank", "%1/pay?game=20", true},
        WindowCase{"blank_link_https", "blank", "https://127.0.0.1:1/help", true},
        WindowCase{"blank_link_smb", "blank", "smb://host/share/evil.desktop", false},
        WindowCase{"blank_link_file", "blank", "file:///etc/hostname", false},
        WindowCase{"blank_link_javascript", "blank", "javascript:void(1)", false},
        WindowCase{"blank_link_made_up_scheme", "blank", "vantel-made-up:run?x=1", false},
        WindowCase{"window_open_http", "open", "%1/pay?game=20", true},
        WindowCase{"window_open_https", "open", "https://127.0.0.1:1/help", true},
        WindowCase{"window_open_smb", "open", "smb://host/share/evil.desktop", false},
        WindowCase{"window_open_file", "open", "file:///etc/hostname", false},
        WindowCase{"window_open_javascript", "open", "javascript:void(1)", false},
        WindowCase{"window_open_made_up_scheme", "open", "vantel-made-up:run?x=1", false},
        WindowCase{"frame_link_http", "follow", "%1/test/frame.html?followed", false},
        WindowCase{"frame_link_https", "follow", "https://127.0.0.1:1/help", false},
        WindowCase{"frame_link_smb", "follow", "smb://host/share/evil.desktop", false},
        WindowCase{"frame_link_file", "follow", "file:///etc/hostname", false},
        WindowCase{"frame_link_javascript", "follow", "javascript:void(1)", false},
        WindowCase{"frame_link_made_up_scheme", "follow", "vantel-made-up:run?x=1", false}),
    CaseName());

} // namespace
