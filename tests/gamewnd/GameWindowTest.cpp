// The game window with real widgets on the offscreen platform, whose one screen is 1920 x 1040
// (main below): the close that saves the settings, the caption buttons, the menus, and the
// frame as painted. The game page is the demo site's, in a real Chromium view.
#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "GameWindowFixture.h"
#include "gamewnd/FrameRules.h"
#include "gamewnd/GameMenuRules.h"
#include "PixelTolerance.h"
#include "ProcessTools.h"
#include "Screenshots.h"
#include "skin/GdipButton.h"
#include "skin/PngImage.h"
#include "skin/TransparentStatic.h"
#include "WebTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// The size of the single offscreen screen that main configures, and the size a maximised window
// must reach.
const QSize kScreen(1920, 1040);

// The page's record of the last call it received, as "name(arg,arg)".
const QString kLastCall = "window.lastCall ? window.lastCall.name + '(' + "
                          "window.lastCall.args.join() + ')' : ''";

// Matches on the command id stored in each action's data rather than on its text, since some texts
// are configured empty; returns null when no item matches.
QAction* ActionFor(QMenu* popup, int command) {
    for (QAction* action : popup->actions()) {
        if (action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

// Picks an item of a popup the way the player does: open it, click the item.
void ClickItem(QMenu* popup, int command) {
    QAction* action = ActionFor(popup, command);
    ASSERT_NE(action, nullptr) << command;
    // Only a hidden popup is opened at the fixed point; one already shown by its button keeps the
    // position the button gave it.
    if (!popup->isVisible())
        popup->popup(QPoint(300, 300));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    const QRect item = popup->actionGeometry(action);
    ASSERT_FALSE(item.isEmpty()) << "an item with empty text still has its place";
    QTest::mouseClick(popup, Qt::LeftButton, {}, item.center());
}

class GameWindowTest : public GameWindowFixture {
protected:
    // The window opens from these settings at 1400 x 800, not maximised; several tests expect
    // exactly that size on screen and in the saved lines.
    void SetUp() override {
        GameWindowFixture::SetUp();
        settings.win_fullscreen = false;
        settings.win_width = 1400;
        settings.win_height = 800;
    }
};

struct CloseCase {
    const char* name;
    QSize resizeTo; // empty: left as opened
    bool maximise;
    // The width and height the close is expected to write to the settings file.
    QSize saved;
};

class GameWindowClose : public GameWindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(GameWindowClose, ConfirmedCloseSavesTheSixLinesAndEndsTheRun) {
    const CloseCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    if (!row.resizeTo.isEmpty())
        window->resize(row.resizeTo);
    if (row.maximise)
        ClickButton(106);
    // When maximising, the check also waits for the full screen size, because the maximised state
    // can be reported before the geometry follows.
    ASSERT_TRUE(WaitFor(
        [&] {
            return window->isMaximized() == row.maximise &&
                   (!row.maximise || window->size() == kScreen);
        },
        10000));

    boxes.answer = MessageAnswer::Ok;
    ClickButton(107);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, RemoteConfig.MessageText);
    EXPECT_EQ(boxes[0].caption, RemoteConfig.ExitName);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
    EXPECT_EQ(SavedLines(), ExpectedLines(row.saved.width(), row.saved.height(), row.maximise));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->browser(), nullptr);
    EXPECT_FALSE(window->clockRunning());
    EXPECT_GE(launcher.closes, 1) << "the launcher's run ends with the game window";
}

// The shrunk case saves 1264 x 685 instead of the 1000 x 600 it asked for, because the window
// keeps that minimum. The maximised case saves the whole screen.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GameWindowClose,
    testing::Values(
        CloseCase{"shrunk_to_1000x600_saves_the_minimum", {1000, 600}, false, {1264, 685}},
        CloseCase{"at_1600x900", {1600, 900}, false, {1600, 900}},
        CloseCase{"maximised_saves_the_maximised_size", {}, true, kScreen}),
    CaseName());

TEST_F(GameWindowTest, CancelledExitAndAltF4KeepEverything) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    boxes.answer = MessageAnswer::Cancel;
    ClickButton(107);
    ASSERT_EQ(boxes.size(), 1u);
    // Alt+F4 goes through the same exit question as the close button; with Cancel still set,
    // nothing is closed and nothing is written.
    QTest::keyClick(window.get(), Qt::Key_F4, Qt::AltModifier);
    ASSERT_EQ(boxes.size(), 2u) << "Alt+F4 asks the exit question";
    EXPECT_EQ(boxes[1].caption, RemoteConfig.ExitName);
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->browser(), nullptr);
    EXPECT_EQ(launcher.closes, 0);
    EXPECT_TRUE(SavedLines().isEmpty()) << "nothing saved";

    boxes.answer = MessageAnswer::Ok;
    // Confirmed this time, the close saves the size the window opened at.
    QTest::keyClick(window.get(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SavedLines(), ExpectedLines(1400, 800, false));
}

TEST_F(GameWindowTest, SoundButtonTellsThePageOffThenOnWithItsGlyph) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    CGdipButton* sound = window->captionButton(103);
    ASSERT_NE(sound, nullptr);
    // m_showAlternate false means the plain speaker glyph; true means the crossed-out one.
    EXPECT_FALSE(sound->m_showAlternate) << "the speaker";

    ClickButton(103);
    // Waits both for the call the page received and for the page's own soundOn variable, so the
    // page acted on it rather than only being called.
    EXPECT_TRUE(WaitForScript(window->browser(), kLastCall, "openSound(0)"));
    EXPECT_TRUE(WaitForScript(window->browser(), "soundOn", false));
    EXPECT_TRUE(sound->m_showAlternate) << "the crossed-out speaker";
    EXPECT_FALSE(window->soundOn());

    ClickButton(103);
    EXPECT_TRUE(WaitForScript(window->browser(), kLastCall, "openSound(1)"));
    EXPECT_TRUE(WaitForScript(window->browser(), "soundOn", true));
    EXPECT_FALSE(sound->m_showAlternate);
    EXPECT_TRUE(window->soundOn());
}

TEST_F(GameWindowTest, MenusCarryTheConfiguredTextsAndTheirCommandsWork) {
    RemoteConfig.RefushName = "Restart";
    RemoteConfig.ClearConentName = "Clear the cache";
    // The empty texts for the flash item and the exit item check that empty-labelled items are
    // still built and still run their commands.
    RemoteConfig.FlashSettingName = "";
    RemoteConfig.ShowWindowName = "Show";
    RemoteConfig.ExitName = "";
    MakeWindow();
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    const auto texts = [](QMenu* popup) {
        QStringList list;
        for (QAction* action : popup->actions())
            list << action->text();
        return list;
    };
    // The order shows the main popup as restart, cache cleaner, flash settings, and the tray popup
    // as show, exit.
    EXPECT_EQ(texts(window->mainPopup()), QStringList({"Restart", "Clear the cache", ""}));
    EXPECT_EQ(texts(window->trayPopup()), QStringList({"Show", ""}));

    // The settings button drops the main popup 2 pixels below its bottom-left corner.
    ClickButton(102);
    ASSERT_TRUE(WaitFor([&] { return window->mainPopup()->isVisible(); }, 10000));
    CGdipButton* settingsButton = window->captionButton(102);
    // Both sides are global coordinates: the button's bottom-left corner, moved down by 2 pixels.
    EXPECT_EQ(window->mainPopup()->pos(),
              settingsButton->mapToGlobal(QPoint(0, settingsButton->height() + 2)));

    // Flash settings, with its empty text, asks the page.
    ClickItem(window->mainPopup(), kCmdFlashSettings);
    EXPECT_TRUE(WaitForScript(window->browser(), kLastCall, "showFlashplayerController()"));
    // kLastCall joins the arguments, so "()" fits both a call with no argument and a call with one
    // empty argument; reading args directly tells them apart.
    EXPECT_EQ(RunScript(window->browser(), "window.lastCall.args").toList(), QVariantList({""}));

    // The cache cleaner opens with no owner and leaves the game usable behind it. (A modal
    // cleaner would hold this click until it closed: the watch then closes it.)
    QPointer<QWidget> cleaner;
    // Starts as the window, so the nullptr check below passes only if a cleaner was found and
    // really had no parent.
    QWidget* cleanerParent = window.get();
    bool cleanerModal = false;
    QTimer watch;
    // The timer fires inside the event loop of the click below. If the cleaner is modal, Escape
    // closes it, so the click can return and the failure can be reported.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!cleaner && top->inherits("vantel::CClearBufTool") && top->isVisible()) {
                cleaner = top;
                cleanerParent = top->parentWidget();
                cleanerModal = QApplication::activeModalWidget() == top;
                if (cleanerModal)
                    QTest::keyClick(top, Qt::Key_Escape);
            }
        }
    });
    // Scans the top-level widgets every 20 ms until a visible cleaner is recorded.
    watch.start(20);
    ClickItem(window->mainPopup(), kCmdCacheCleaner);
    // Returns either on a found cleaner or on a modal one, which Escape may already have closed,
    // leaving the QPointer null.
    ASSERT_TRUE(WaitFor([&] { return !cleaner.isNull() || cleanerModal; }, 10000));
    watch.stop();
    EXPECT_FALSE(cleanerModal);
    EXPECT_EQ(cleanerParent, nullptr);
    // A null pointer here means the cleaner was modal and has been closed, so the checks on it are
    // skipped.
    if (cleaner) {
        EXPECT_EQ(cleaner->windowTitle(), QStringLiteral("Dialog"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The menu again brings the same cleaner forward rather than a second one.
        ClickItem(window->mainPopup(), kCmdCacheCleaner);
        int cleaners = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            cleaners += top->inherits("vantel::CClearBufTool") && top->isVisible();
        EXPECT_EQ(cleaners, 1);
    }

    // Restart asks first; cancelled, nothing happens.
    boxes.answer = MessageAnswer::Cancel;
    ClickItem(window->mainPopup(), kCmdRestart);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, RemoteConfig.MessageText);
    // The restart question uses the title as its caption, whereas the exit question uses ExitName.
    EXPECT_EQ(boxes[0].caption, RemoteConfig.TitleName);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(window->isVisible());

    // The tray popup's exit item, with its empty text, still exits; the cleaner goes with it.
    boxes.answer = MessageAnswer::Ok;
    // The tray item's empty text is no obstacle. Its confirmed exit is the second box, and it must
    // also close the cleaner left open above.
    ClickItem(window->trayPopup(), kCmdExit);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SavedLines(), ExpectedLines(1400, 800, false));
    EXPECT_TRUE(WaitFor([&] { return cleaner.isNull(); }, 10000)) << "the cleaner stayed";
}

TEST_F(GameWindowTest, MaximiseGlyphFollowsTheRealStateWhoeverChangesIt) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    CGdipButton* maximise = window->captionButton(106);
    ASSERT_NE(maximise, nullptr);
    CWebBrowser2* browser = window->browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(maximise->m_showAlternate) << "a normal window shows the single square";
    EXPECT_EQ(window->size(), QSize(1400, 800));

    ClickButton(106);
    ASSERT_TRUE(WaitFor([&] { return window->size() == kScreen; }, 10000));
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(maximise->m_showAlternate) << "two squares while maximised";
    EXPECT_EQ(browser->geometry(), GameBrowserRect(kScreen));
    // The maximise button is 29 x 30, placed 70 pixels left of the window's right edge at the top.
    EXPECT_EQ(maximise->geometry(), QRect(kScreen.width() - 70, 0, 29, 30));

    // The window system restores and maximises it on its own (its keys, tiling).
    window->setWindowState(Qt::WindowNoState);
    ASSERT_TRUE(WaitFor([&] { return window->size() == QSize(1400, 800); }, 10000));
    EXPECT_FALSE(maximise->m_showAlternate);
    window->setWindowState(Qt::WindowMaximized);
    // The glyph is checked right after the state change, before the size has caught up, so it has
    // to follow the state and not the resize.
    EXPECT_TRUE(maximise->m_showAlternate);
    ASSERT_TRUE(WaitFor([&] { return window->size() == kScreen; }, 10000));

    // A double click on the caption's free surface restores, and another maximises.
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, QPoint(700, 15));
    ASSERT_TRUE(WaitFor([&] { return !window->isMaximized(); }, 10000));
    EXPECT_FALSE(maximise->m_showAlternate);
    EXPECT_TRUE(browser->isVisible()) << "shown again after the toggle";
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, QPoint(700, 15));
    ASSERT_TRUE(WaitFor([&] { return window->isMaximized(); }, 10000));
    EXPECT_TRUE(maximise->m_showAlternate);
}

TEST_F(GameWindowTest, ClockRunsOnlyWhileTheWindowShowsAndTheLabelKeepsTheTitle) {
    // A title with non-ASCII text checks that the window title and the label carry it unchanged.
    RemoteConfig.TitleName = QStringLiteral("奥尔凡 Orvane");
    MakeWindow();
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    EXPECT_EQ(window->windowTitle(), RemoteConfig.TitleName);
    EXPECT_TRUE(window->clockRunning());
    const QString first = window->titleLabel()->text();
    // The label shows the title, two spaces and then the clock, whose text must change within 5 s.
    EXPECT_TRUE(first.startsWith(RemoteConfig.TitleName + "  ")) << first.toStdString();
    EXPECT_TRUE(WaitFor([&] { return window->titleLabel()->text() != first; }, 5000))
        << "the clock ticks";

    // Button 105 minimises. The clock stops while the window is minimised or hidden, and
    // showNormal starts it again.
    ClickButton(105);
    ASSERT_TRUE(WaitFor([&] { return window->isMinimized(); }, 10000));
    EXPECT_FALSE(window->clockRunning());
    window->showNormal();
    EXPECT_TRUE(window->clockRunning());
    window->hide();
    EXPECT_FALSE(window->clockRunning());
}

TEST_F(GameWindowTest, WithoutATrayTheTrayButtonMinimises) {
    // With a tray the button hides the window into it, so only a desktop without one can check the
    // minimise.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a tray";
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    ClickButton(104);
    EXPECT_TRUE(WaitFor([&] { return window->isMinimized(); }, 10000));
    EXPECT_EQ(window->trayIcon(), nullptr);
}

// True when the point lies in any caption button's rectangle for that client width; those pixels
// show the buttons, not the skin pieces.
bool UnderCaptionButton(QPoint at, int clientWidth) {
    for (const CaptionButton& button : kCaptionButtons) {
        if (CaptionButtonRect(button, clientWidth).contains(at))
            return true;
    }
    return false;
}

// The pieces' opaque pixels where they belong in a grab of the window.
void ExpectPiecesAt(const QImage& shot, const QString& label) {
    // The grab is of the whole window, so the shot's size is the client size that the piece
    // rectangles are computed from.
    const QSize client = shot.size();
    // The last skin piece is taken as the window icon, which covers parts of the other caption
    // pieces.
    const int kIcon = int(std::size(kSkinPieces)) - 1;
    for (int i = 0; i < int(std::size(kSkinPieces)); ++i) {
        const QImage piece = LoadPngImage(kSkinPieces[i].pngId);
        ASSERT_FALSE(piece.isNull()) << kSkinPieces[i].pngId;
        const QRect place = SkinPieceRect(i, client);
        int compared = 0;
        for (int v = 0; v < piece.height(); ++v) {
            for (int u = 0; u < piece.width(); ++u) {
                const QRgb expected = piece.pixel(u, v);
                if (qAlpha(expected) != 255)
                    continue; // soft edges blend with what lies under them
                // Samples the centre of each piece pixel's cell in a place that may be stretched:
                // with a place 100 wide and a piece 10 wide, u = 0 maps to x + 5 and u = 9 to x +
                // 95.
                const QPoint at(place.x() + (2 * u + 1) * place.width() / (2 * piece.width()),
                                place.y() + (2 * v + 1) * place.height() / (2 * piece.height()));
                if (i != kIcon && SkinPieceRect(kIcon, client).contains(at))
                    continue; // the window icon lies over the caption's pieces
                if (UnderCaptionButton(at, client.width()))
                    continue;
                // The pixel has to match within NearOnScreen's tolerance, not exactly.
                ASSERT_PRED2(NearOnScreen, shot.pixel(at), expected)
                    << label.toStdString() << ": piece " << kSkinPieces[i].pngId << " pixel " << u
                    << "," << v << " at " << at.x() << "," << at.y();
                ++compared;
            }
        }
        // The top-right corner lies wholly under the close button.
        if (kSkinPieces[i].pngId != 159) {
            EXPECT_GT(compared, 0) << kSkinPieces[i].pngId;
        }
    }
}

// The corner pieces are rounded: what shows through their faded pixels is the skin's dark
// outline, never the white ground of the interior.
void ExpectDarkCorners(const QImage& shot, const QString& label) {
    // The 3 x 3 block at each window corner; every pixel in it must be darker than mid grey.
    const QPoint corners[] = {{0, 0},
                              {shot.width() - 3, 0},
                              {0, shot.height() - 3},
                              {shot.width() - 3, shot.height() - 3}};
    for (const QPoint corner : corners) {
        for (int dy = 0; dy < 3; ++dy) {
            for (int dx = 0; dx < 3; ++dx) {
                const QRgb pixel = shot.pixel(corner + QPoint(dx, dy));
                EXPECT_LT(qGray(pixel), 128)
                    << label.toStdString() << ": a light speck at " << corner.x() + dx << ","
                    << corner.y() + dy << " (#" << std::hex << (pixel & 0xffffff) << ")";
            }
        }
    }
}

TEST_F(GameWindowTest, GrabShowsTheFramePiecesTheButtonsAndThePage) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    QImage normal;
    ASSERT_TRUE(WaitFor(
        [&] {
            normal = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // More than 20 colours inside the browser's rectangle shows that the page has painted,
            // not just a blank view.
            return ColoursIn(normal.copy(GameBrowserRect(normal.size()))) > 20;
        },
        30000))
        << "the game page inside the frame";
    KeepScreenshot(normal, "game-window-normal.png");
    EXPECT_EQ(normal.size(), QSize(1400, 800));
    ExpectPiecesAt(normal, "normal");
    ExpectDarkCorners(normal, "normal");

    ClickButton(106);
    ASSERT_TRUE(WaitFor([&] { return window->size() == kScreen; }, 10000));
    // The page lays itself out anew for the larger view.
    const QSize page = GameBrowserRect(kScreen).size();
    EXPECT_TRUE(WaitForScript(window->browser(), "window.innerWidth + 'x' + window.innerHeight",
                              QStringLiteral("%1x%2").arg(page.width()).arg(page.height())));
    // The first frames after the resize still show the old layout; the new one has the demo
    // page's bluish stage (at most 1180 pixels wide) centred on its brownish ground.
    const int stageLeft =
        kBorderWidth + (page.width() - std::min(page.width() * 92 / 100, 1180)) / 2;
    const int middle = kCaptionHeight + page.height() / 2;
    const auto bluish = [](QRgb pixel) { return qBlue(pixel) > qRed(pixel); };
    QImage maximised;
    EXPECT_TRUE(WaitFor(
        [&] {
            maximised = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            return maximised.size() == kScreen && !bluish(maximised.pixel(stageLeft - 6, middle)) &&
                   bluish(maximised.pixel(stageLeft + 6, middle));
        },
        30000))
        << "the page laid out for the maximised window";
    KeepScreenshot(maximised, "game-window-maximised.png");
    ExpectPiecesAt(maximised, "maximised");
    ExpectDarkCorners(maximised, "maximised");

    // The maximise button changed its glyph; the close button looks the same.
    const auto buttonIn = [](const QImage& shot, int fromRight, int width) {
        // Cuts a caption button from the 30-pixel-high top strip, measured from the right edge.
        // The close button is 39 wide and sits flush with that edge.
        return shot.copy(QRect(shot.width() - fromRight, 0, width, 30));
    };
    EXPECT_NE(buttonIn(normal, 70, 29), buttonIn(maximised, 70, 29));
    EXPECT_EQ(buttonIn(normal, 39, 39), buttonIn(maximised, 39, 39));
}

} // namespace

int main(int argc, char** argv) {
    // One screen of 1920 x 1040 with no panels: a maximised window takes all of it.
    QTemporaryDir configDir;
    // Configures the screen only when the environment has not already chosen a platform. The
    // file's folder lives until main returns, so it outlasts every test.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && configDir.isValid()) {
        const QString config = configDir.filePath("screens.json");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral(R"({"screens": [{"name": "game", "x": 0, "y": 0,
                "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
                "dpr": 1}]})")
                           .arg(kScreen.width())
                           .arg(kScreen.height())
                           .toUtf8());
            file.close();
        }
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    }
    // Qt WebEngine needs shared OpenGL contexts, and this attribute has to be set before the
    // application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The application is created before InitGoogleTest, so Qt takes its own options from the
    // arguments first.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
