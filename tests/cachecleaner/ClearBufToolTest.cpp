// The cache cleaner against the launcher's persistent web profile on disk: a real game page
// that set a cookie and filled the HTTP cache, then the dialog driven by real input, through
// the game window's one call.
#include "gamewnd/ClearBufTool.h"

#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "ProcessTools.h"
#include "web/WebBrowser2.h"
#include "web/WebProfile.h"
#include "WebTestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <thread>

using namespace vantel;
using namespace vantel::test;

namespace {

// A tiny game site on 127.0.0.1. /page/<name> may be cached for a day and sets the cookie
// <name>=kept on its first serve only, so a refetch never brings a deleted cookie back.
// /cookies names the cookies its request carried in its title and is never cached.
class GameSite {
public:
    GameSite() {
        m_server.Get(
            R"(/page/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
                const std::string name = request.matches[1];
                int served = 0;
                {
                    std::lock_guard lock(m_mutex);
                    served = ++m_served[name];
                }
                response.set_header("Cache-Control", "max-age=86400");
                if (served == 1)
                    response.set_header("Set-Cookie", name + "=kept; Max-Age=86400; Path=/");
                response.set_content("<html><head><title>" + name +
                                         "</title></head>"
                                         "<body>the game</body></html>",
                                     "text/html");
            });
        m_server.Get("/cookies", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("Cache-Control", "no-store");
            response.set_content("<html><head><title>" + request.get_header_value("Cookie") +
                                     "</title></head></html>",
                                 "text/html");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // The socket listens from here on: a request made before the loop runs waits for it.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~GameSite() {
        m_server.stop();
        m_thread.join();
    }

    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    int served(const QString& name) const {
        std::lock_guard lock(m_mutex);
        const auto found = m_served.find(name.toStdString());
        return found == m_served.end() ? 0 : found->second;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_served;
};

enum class Action { Button, Enter, Escape };

struct ClearCase {
    const char* name;
    bool browserBox;
    bool flashBox;
    const char* text;
    Action action;
    bool cacheGone;
    bool cookieGone;
};

using vantel::test::PrintTo;

class ClearBufToolTest : public ::testing::TestWithParam<ClearCase> {
protected:
    void SetUp() override {
        ReadBuiltInConfig(texts);
        owner.resize(1264, 685);
        owner.show();
    }

    // Loads path in the game's view. Once a cache clearing is done, Qt restarts the profile's
    // network context, and a load in flight at that moment fails or never finishes: such a
    // load is stopped and made again until the deadline.
    bool Load(const QString& path) {
        QDeadlineTimer deadline(60000);
        do {
            auto done = std::make_shared<std::optional<bool>>();
            const auto connection = QObject::connect(game.page(), &QWebEnginePage::loadFinished,
                                                     &game, [done](bool ok) { *done = ok; });
            game.load(site.url(path));
            WaitFor([&] { return done->has_value(); }, 15000);
            QObject::disconnect(connection);
            if (done->value_or(false))
                return true;
            game.stop();
            WaitFor([&] { return !game.page()->isLoading(); }, 5000);
        } while (!deadline.hasExpired());
        ADD_FAILURE() << "could not load " << path.toStdString();
        return false;
    }
    // The game page, then the cookie probe, so that no load repeats the address shown.
    bool Visit(const QString& name) { return Load("/page/" + name) && Load(CookieProbe()); }
    bool CookieKept(const QString& name) {
        return Load(CookieProbe()) &&
               RunScript(&game, "document.title").toString().split("; ").contains(name + "=kept");
    }
    // Loads the page again: true when the cache answered it, false when the server had to.
    bool PageCached(const QString& name) {
        const int before = site.served(name);
        return Visit(name) && site.served(name) == before;
    }
    // Every look at the cookies has its own address, so none counts as a reload.
    QString CookieProbe() { return QStringLiteral("/cookies?look=%1").arg(++m_looks); }
    // Whether the profile's cookie database on disk holds the cookie. The engine writes new
    // cookies there in batches, up to 30 s after they were set.
    static bool CookieOnDisk(const QString& name) {
        QFile database(VantelWebProfile()->persistentStoragePath() + "/Cookies");
        return database.open(QIODevice::ReadOnly) && database.readAll().contains(name.toUtf8());
    }
    // The entries of the profile's disk cache (each response's head and body file).
    static int CacheFilesOnDisk() {
        return QDir(VantelWebProfile()->cachePath() + "/Cache/Cache_Data")
            .entryList({"*_0"}, QDir::Files)
            .size();
    }

    // Opens the cleaner through the game window's call and gives it the row's input. Returns
    // when the dialog has closed.
    void RunCleaner(const ClearCase& row) {
        QPointer<CClearBufTool> dialog = CClearBufTool::Open(texts, VantelWebProfile());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
        Drive(dialog, row);
        EXPECT_TRUE(WaitFor([&] { return dialog.isNull(); }, 60000)) << "the dialog stayed open";
        if (dialog)
            dialog->close();
    }

    static void ClickBox(QCheckBox* box) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    }

    static void Drive(CClearBufTool* dialog, const ClearCase& row) {
        auto* browserBox = dialog->findChild<QCheckBox*>("browserCacheBox");
        auto* flashBox = dialog->findChild<QCheckBox*>("flashCacheBox");
        auto* edit = dialog->findChild<QLineEdit*>("confirmation");
        auto* button = dialog->findChild<QPushButton*>("clearButton");
        ASSERT_TRUE(browserBox && flashBox && edit && button);
        if (row.browserBox)
            ClickBox(browserBox);
        if (row.flashBox)
            ClickBox(flashBox);
        EXPECT_EQ(browserBox->isChecked(), row.browserBox);
        EXPECT_EQ(flashBox->isChecked(), row.flashBox);
        QTest::keyClicks(edit, row.text);
        switch (row.action) {
        case Action::Button:
            EXPECT_TRUE(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case Action::Enter:
            QTest::keyClick(edit, Qt::Key_Return);
            break;
        case Action::Escape:
            QTest::keyClick(edit, Qt::Key_Escape);
            break;
        }
    }

    RemoteConfigValues texts;
    QWidget owner;
    GameSite site;
    CWebBrowser2 game{nullptr, WebHostOptions{}};
    int m_looks = 0;
};

TEST_P(ClearBufToolTest, ClearsWhatTheBoxesAskAndKeepsTheRest) {
    const ClearCase& row = GetParam();
    const QString name = QString::fromLatin1(row.name);
    QWebEngineProfile* profile = VantelWebProfile();
    ASSERT_FALSE(profile->isOffTheRecord());
    ASSERT_EQ(profile->httpCacheType(), QWebEngineProfile::DiskHttpCache);
    ASSERT_TRUE(profile->cachePath().startsWith(QDir::homePath() + "/"));

    // The page set its cookie and lies in the cache: loading it again does not reach the server.
    ASSERT_TRUE(Visit(name));
    ASSERT_TRUE(CookieKept(name));
    ASSERT_TRUE(PageCached(name));
    ASSERT_GT(CacheFilesOnDisk(), 0);
    // Clearing the cache restarts the engine's network context, which loads the cookies anew
    // from the disk: a cookie set moments before and not yet written there is lost for the
    // session. That is the engine's, so the cookie that has to stay is first on the disk.
    if (row.cacheGone && !row.cookieGone) {
        ASSERT_TRUE(WaitFor([&] { return CookieOnDisk(name); }, 60000))
            << "the cookie never reached the disk";
    }

    RunCleaner(row);

    // What is to go is waited for; what is to stay is checked once the rest has gone.
    if (row.cookieGone) {
        EXPECT_TRUE(WaitFor([&] { return !CookieKept(name); }, 30000)) << "the cookie stayed";
    }
    if (row.cacheGone) {
        EXPECT_TRUE(WaitFor([] { return CacheFilesOnDisk() == 0; }, 30000))
            << "the cache stayed on disk";
        EXPECT_TRUE(WaitFor([&] { return !PageCached(name); }, 30000)) << "the cache stayed";
    }
    if (!row.cookieGone) {
        // Waited for: a look at the cookies can fail while the engine is still clearing its
        // cache, and a cookie that went never comes back, so waiting hides no loss.
        EXPECT_TRUE(WaitFor([&] { return CookieKept(name); }, 10000)) << "the cookie went";
    }
    if (!row.cacheGone) {
        EXPECT_GT(CacheFilesOnDisk(), 0) << "the cache went from the disk";
        EXPECT_TRUE(PageCached(name)) << "the cache went";
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, ClearBufToolTest,
                         testing::Values(ClearCase{.name = "browser_box_clears_the_cache",
                                                   .browserBox = true,
                                                   .flashBox = false,
                                                   .text = "yes",
                                                   .action = Action::Button,
                                                   .cacheGone = true,
                                                   .cookieGone = false},
                                         ClearCase{.name = "flash_box_deletes_the_cookies",
                                                   .browserBox = false,
                                                   .flashBox = true,
                                                   .text = "yes",
                                                   .action = Action::Button,
                                                   .cacheGone = false,
                                                   .cookieGone = true},
                                         ClearCase{.name = "both_boxes_on_enter",
                                                   .browserBox = true,
                                                   .flashBox = true,
                                                   .text = "yes",
                                                   .action = Action::Enter,
                                                   .cacheGone = true,
                                                   .cookieGone = true},
                                         ClearCase{.name = "no_box_deletes_nothing",
                                                   .browserBox = false,
                                                   .flashBox = false,
                                                   .text = "yes",
                                                   .action = Action::Button,
                                                   .cacheGone = false,
                                                   .cookieGone = false},
                                         ClearCase{.name = "enter_with_no_only_closes",
                                                   .browserBox = true,
                                                   .flashBox = true,
                                                   .text = "no",
                                                   .action = Action::Enter,
                                                   .cacheGone = false,
                                                   .cookieGone = false},
                                         ClearCase{.name = "escape_with_yes_only_closes",
                                                   .browserBox = true,
                                                   .flashBox = true,
                                                   .text = "yes",
                                                   .action = Action::Escape,
                                                   .cacheGone = false,
                                                   .cookieGone = false}),
                         vantel::test::CaseName());

class ClearBufToolControls : public ::testing::Test {
protected:
    RemoteConfigValues texts;
};

TEST_F(ClearBufToolControls, ButtonIsLiveOnlyWhileTheTextIsExactlyYes) {
    ReadBuiltInConfig(texts);
    CClearBufTool dialog(nullptr, texts, VantelWebProfile());
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>("confirmation");
    auto* button = dialog.findChild<QPushButton*>("clearButton");
    ASSERT_TRUE(edit && button);
    EXPECT_FALSE(button->isEnabled()) << "disabled from the start";
    struct Typed {
        const char* text;
        bool enabled;
    };
    for (const Typed& typed : {Typed{"Yes", false}, Typed{" yes", false}, Typed{"yes ", false},
                               Typed{"ye", false}, Typed{"yes", true}, Typed{"yess", false}}) {
        edit->clear();
        QTest::keyClicks(edit, typed.text);
        EXPECT_EQ(button->isEnabled(), typed.enabled) << '"' << typed.text << '"';
    }
    // Taking a letter back re-enables it.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(button->isEnabled());
    // A disabled button cannot close the dialog.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ClearBufToolControls, ShowsTheConfiguredTextsEvenEmptyUnderItsFixedCaption) {
    ReadBuiltInConfig(texts);
    RemoteConfigValues empty;
    for (const RemoteConfigValues* config : {&texts, &empty}) {
        CClearBufTool dialog(nullptr, *config, VantelWebProfile());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), "Dialog");
        EXPECT_EQ(dialog.findChild<QCheckBox*>("browserCacheBox")->text(), config->ClearIEBufName);
        EXPECT_EQ(dialog.findChild<QCheckBox*>("flashCacheBox")->text(), config->ClearFlashName);
        EXPECT_EQ(dialog.findChild<QLabel*>("notice")->text(), config->StaticText);
        EXPECT_EQ(dialog.findChild<QPushButton*>("clearButton")->text(), config->BtnClearName);
        EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QCheckBox*>("browserCacheBox"))
            << "the first control has the focus";
    }
    EXPECT_FALSE(texts.StaticText.isEmpty());
    EXPECT_TRUE(texts.StaticText.endsWith("\"yes\"")) << "the word keeps its quotes";
}

} // namespace
