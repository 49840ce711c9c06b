/*
 * Tests a two-layer panel. CBackDialogBase is a top-level window painting its artwork with
 * per-pixel alpha, and on first show it calls CreateForeDialog for a CForeDialogBase that sits as
 * a child layer exactly over it. TestBack supplies PanelArtwork and a game name that TestFore
 * reads in its constructor; TestFore adds one half-transparent CGdipButton in OnInitDialog. The
 * tests check placement and that the pair stays one window through moves, hide, minimise and
 * restore. They also check that bare pixels drag the panel while controls take clicks, plus the
 * fore mask, closing keys, modal runs, the key colour and ownership.
 */
#include "CaseName.h"
#include "skin/BackDialogBase.h"
#include "skin/ForeDialogBase.h"
#include "skin/GdipButton.h"
#include "skin/SkinRules.h"
#include "SkinFixtures.h"
#include "TopLevelWindows.h"

#include <functional>
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// Opaque artwork colour, which the half-transparent button is blended over in the window render.
constexpr QRgb kArtwork = qRgba(40, 80, 120, 255);
constexpr QRgb kHalfArtwork = qRgba(20, 40, 60, 128);
constexpr QRgb kTransparent = qRgba(0, 0, 0, 0);
const QSize kPanelSize(160, 100);
// Where TestFore's button sits in fore coordinates, which equal back coordinates because the fore
// covers the back exactly.
const QRect kControlRect(100, 60, 20, 10);
const QPoint kBarePoint(30, 30); // on the artwork, away from the control

// Opaque artwork with a transparent left column and a half-transparent top row.
QImage PanelArtwork() {
    QImage image = Filled(kPanelSize, kArtwork);
    // The column loop runs first and the row loop starts at x = 1, so (0, 0) stays fully
    // transparent and only the rest of row 0 is half transparent.
    for (int y = 0; y < image.height(); ++y)
        image.setPixel(0, y, kTransparent);
    for (int x = 1; x < image.width(); ++x)
        image.setPixel(x, 0, kHalfArtwork);
    return image;
}

class TestFore : public CForeDialogBase {
public:
    explicit TestFore(QWidget* owner, const QString& gameNameAtConstruction)
        : CForeDialogBase(owner) {
        // Like the launcher, which reads its configuration while the fore dialog is built.
        SetGameName(gameNameAtConstruction);
    }

    // Null until OnInitDialog runs; tests reach it through back.fore().
    CGdipButton* button = nullptr;
    using CForeDialogBase::mask;

protected:
    void OnInitDialog() override {
        CForeDialogBase::OnInitDialog();
        // Made after the base init and filled with half-transparent red over all of kControlRect,
        // it is the fore's one control unless a test adds another.
        button = new CGdipButton(this);
        button->SetStandardImage(Filled(kControlRect.size(), qRgba(128, 0, 0, 128)));
        button->setGeometry(kControlRect);
    }
};

class TestBack : public CBackDialogBase {
public:
    // The name is kept until CreateForeDialog passes it to TestFore's constructor.
    explicit TestBack(QString gameNameAtForeConstruction = QStringLiteral("tavo"))
        : CBackDialogBase(PanelArtwork(), nullptr),
          m_gameName(std::move(gameNameAtForeConstruction)) {}

    // The static_cast holds only because CreateForeDialog here always builds a TestFore; null
    // before the first show.
    TestFore* fore() const { return static_cast<TestFore*>(foreDialog()); }
    // Counts OnInitDialog calls so a second show can be checked not to rerun it.
    int initCount = 0;

protected:
    void OnInitDialog() override {
        CBackDialogBase::OnInitDialog();
        ++initCount;
        setWindowTitle(QStringLiteral("vantel"));
    }
    // The back is passed as the fore's parent, which is what lets deleting the back take the fore
    // with it.
    CForeDialogBase* CreateForeDialog() override { return new TestFore(this, m_gameName); }

private:
    QString m_gameName;
};

// The fore dialog is a visible layer of the back's window, exactly over it.
bool Covers(const TestBack& back) {
    // All four must hold at once; tests poll this with qWaitFor because placement may settle only
    // after events.
    return back.fore() && back.fore()->isVisible() && back.fore()->window() == &back &&
           back.fore()->geometry() == back.rect();
}

class LayeredPair : public testing::Test {
protected:
    // Every fixture test starts with the back shown and exposed, which is what creates the fore.
    void SetUp() override { ASSERT_TRUE(ShowAndExpose(&back)); }
    TestBack back;
};

TEST_F(LayeredPair, BackIsImageSizedAndPlacedByTheWorkArea) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // BackDialogPosition on the primary screen's work area gives the top-left; the size is the
    // artwork's 160x100.
    EXPECT_EQ(back.geometry(), QRect(BackDialogPosition(work, kPanelSize), kPanelSize));
    EXPECT_EQ(back.windowTitle(), QStringLiteral("vantel"));
    EXPECT_EQ(back.initCount, 1);
    // Hiding and showing again must not rerun OnInitDialog.
    back.hide();
    ASSERT_TRUE(ShowAndExpose(&back));
    EXPECT_EQ(back.initCount, 1) << "the init hook runs once";
}

TEST_F(LayeredPair, BackShowsItsArtworkWithPerPixelAlpha) {
    const QImage shown = Rendered(&back);
    EXPECT_FALSE(back.isShaped()) << "this platform blends alpha: soft edges, no shape";
    // (50, 50) opaque, (0, 50) in the transparent column, (50, 0) in the half row: each keeps its
    // own alpha.
    EXPECT_EQ(Argb{shown.pixel(50, 50)}, Argb{kArtwork});
    EXPECT_EQ(Argb{shown.pixel(0, 50)}, Argb{kTransparent});
    EXPECT_EQ(Argb{shown.pixel(50, 0)}, Argb{kHalfArtwork});
}

TEST_F(LayeredPair, FirstShowCreatesTheForeExactlyOnTheBack) {
    ASSERT_NE(back.fore(), nullptr);
    EXPECT_EQ(back.fore()->parentWidget(), &back);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Covers(back); }));
    ASSERT_NE(back.fore()->button, nullptr);
    EXPECT_TRUE(back.fore()->button->isVisible());
    // One window for the window system: the fore is a layer, with no window of its own.
    EXPECT_FALSE(back.fore()->isWindow());
    EXPECT_EQ(back.fore()->windowHandle(), nullptr);
    // Counts visible top-level windows in the process; the fore adds none.
    EXPECT_EQ(VisibleTopLevelWindows(), 1);
}

TEST_F(LayeredPair, ForeStaysExactlyOnTheBackAfterMoves) {
    const QPoint start = back.pos();
    // Steps in several directions, each checked before the next, then back to the start.
    for (const QPoint step : {QPoint(37, 11), QPoint(-80, 5), QPoint(3, -120)}) {
        back.move(back.pos() + step);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Covers(back); }))
            << "after a step of " << step.x() << "," << step.y();
    }
    back.move(start);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Covers(back); }));
}

TEST_F(LayeredPair, ClickOnATransparentForePixelDragsTheBack) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return Covers(back); }));
    QWindow* window = back.windowHandle();
    const QPoint start = back.pos();
    // The press point is kept in global coordinates, and each target is mapped into the back's
    // coordinates at that moment, because the back moves under the pointer.
    const QPoint pressAt = back.fore()->mapToGlobal(kBarePoint);

    // kBarePoint lies outside the button, where the fore is transparent, so this press starts a
    // drag.
    QTest::mousePress(window, Qt::LeftButton, {}, kBarePoint);
    // No window manager here, so the back dialog follows the pointer by itself.
    for (const QPoint delta : {QPoint(5, 3), QPoint(25, -10), QPoint(40, 20)}) {
        QTest::mouseMove(window, back.mapFromGlobal(pressAt + delta));
        // The back follows by exactly the delta: from start (x, y) a move of (25, -10) puts it at
        // (x + 25, y - 10).
        EXPECT_TRUE(QTest::qWaitFor([&] { return back.pos() == start + delta; }))
            << "back at " << back.pos().x() << "," << back.pos().y();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Covers(back); }));
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, back.mapFromGlobal(pressAt + QPoint(40, 20)));

    // Released: further pointer motion leaves the panel where it is.
    QTest::mouseMove(window, back.mapFromGlobal(pressAt + QPoint(70, 70)));
    // Lets anything caused by that motion land before the position check.
    QCoreApplication::processEvents();
    EXPECT_EQ(back.pos(), start + QPoint(40, 20));
}

TEST_F(LayeredPair, ClickOnAControlPressesItAndLeavesThePanelInPlace) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return Covers(back); }));
    QWindow* window = back.windowHandle();
    QSignalSpy clicked(back.fore()->button, &QAbstractButton::clicked);
    const QPoint start = back.pos();
    // The centre lies in the button in both fore and back coordinates, since the two coincide.
    const QPoint onControl = kControlRect.center();

    QTest::mousePress(window, Qt::LeftButton, {}, onControl);
    // A small move while pressed stays on the control and must not drag the panel.
    QTest::mouseMove(window, onControl + QPoint(2, 1));
    QTest::mouseRelease(window, Qt::LeftButton, {}, onControl + QPoint(2, 1));

    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(back.pos(), start);
}

TEST_F(LayeredPair, ForeShapeIsTheUnionOfItsVisibleControls) {
    TestFore* fore = back.fore();
    ASSERT_NE(fore, nullptr);
    // The mask is exactly the visible controls, here the one button rectangle.
    EXPECT_EQ(fore->mask(), QRegion(kControlRect));

    // Moving a control moves the mask with it, with no explicit refresh.
    fore->button->move(10, 12);
    EXPECT_EQ(fore->mask(), QRegion(QRect(QPoint(10, 12), kControlRect.size())));

    auto* second = new CGdipButton(fore);
    second->setGeometry(50, 50, 8, 8);
    // A child added to a visible parent stays hidden until show(), and only then counts in the
    // mask.
    second->show();
    EXPECT_EQ(fore->mask(),
              QRegion(QRect(QPoint(10, 12), kControlRect.size())) + QRegion(50, 50, 8, 8));

    fore->button->hide();
    second->hide();
    // With every control hidden the mask covers none of the fore.
    EXPECT_FALSE(fore->mask().intersects(fore->rect())) << "no control: nothing is solid";

    // Deleting the hidden control and showing the first again brings back the single-rectangle
    // mask.
    delete second;
    fore->button->show();
    EXPECT_EQ(fore->mask(), QRegion(QRect(QPoint(10, 12), kControlRect.size())));
}

TEST_F(LayeredPair, ButtonOverTheForeKeepsItsSoftPixelsTranslucent) {
    TestFore* fore = back.fore();
    ASSERT_NE(fore, nullptr);
    const QPoint inControl = kControlRect.topLeft() + QPoint(3, 3);
    // The fore layer rendered alone: the button pixel keeps alpha 128 and the bare point is fully
    // transparent.
    const QImage layer = Rendered(fore);
    EXPECT_PRED2(NearAfterBlending, layer.pixel(inControl), qRgba(128, 0, 0, 128));
    EXPECT_EQ(Argb{layer.pixel(kBarePoint)}, Argb{kTransparent});
    // In the one window the half-transparent button is blended over the artwork, and the bare
    // layer leaves the artwork as it is.
    const QImage window = Rendered(&back);
    // Worked with integer division: red 128 + 40 × 127 / 255 = 147, green 80 × 127 / 255 = 39,
    // blue 120 × 127 / 255 = 59, opaque; the artwork is scaled by the 127/255 the button leaves
    // uncovered.
    EXPECT_PRED2(NearAfterBlending, window.pixel(inControl),
                 qRgba(128 + 40 * 127 / 255, 80 * 127 / 255, 120 * 127 / 255, 255));
    EXPECT_EQ(Argb{window.pixel(kBarePoint)}, Argb{kArtwork});
}

// One row: whether the back is minimised first, the command sent, SystemCommand's expected return
// and the minimised state after.
struct CommandCase {
    const char* name;
    bool startMinimised;
    int command;
    bool handled;
    bool backMinimised;
};

class PairSystemCommand : public LayeredPair, public testing::WithParamInterface<CommandCase> {};

TEST_P(PairSystemCommand, MinimisesAndRestoresThePanelAsOne) {
    const CommandCase& row = GetParam();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Covers(back); }));
    if (row.startMinimised) {
        // Minimising through SystemCommand itself sets up the restore rows.
        ASSERT_TRUE(back.SystemCommand(kScMinimize));
        ASSERT_TRUE(QTest::qWaitFor([&] { return back.isMinimized(); }));
    }

    // SystemCommand reports whether it handled the value; in these rows only kScMinimize and
    // kScRestore return true, and the others leave the state alone.
    EXPECT_EQ(back.SystemCommand(row.command), row.handled);

    EXPECT_TRUE(QTest::qWaitFor([&] { return back.isMinimized() == row.backMinimised; }));
    // The fore goes and comes back with the one window it is a layer of.
    EXPECT_TRUE(Covers(back));
    EXPECT_EQ(VisibleTopLevelWindows(), 1);
}

// Restore on a panel already shown is still handled and leaves it shown.
INSTANTIATE_TEST_SUITE_P(Commands, PairSystemCommand,
                         testing::Values(CommandCase{.name = "minimise_takes_the_fore_along",
                                                     .startMinimised = false,
                                                     .command = kScMinimize,
                                                     .handled = true,
                                                     .backMinimised = true},
                                         CommandCase{.name = "restore_brings_the_fore_back",
                                                     .startMinimised = true,
                                                     .command = kScRestore,
                                                     .handled = true,
                                                     .backMinimised = false},
                                         CommandCase{.name = "restore_while_shown_changes_nothing",
                                                     .startMinimised = false,
                                                     .command = kScRestore,
                                                     .handled = true,
                                                     .backMinimised = false},
                                         CommandCase{.name = "restore_with_low_bits_is_not_restore",
                                                     .startMinimised = true,
                                                     .command = 0xF122,
                                                     .handled = false,
                                                     .backMinimised = true},
                                         CommandCase{
                                             .name = "minimise_with_low_bits_is_not_minimise",
                                             .startMinimised = false,
                                             .command = 0xF02F,
                                             .handled = false,
                                             .backMinimised = false},
                                         CommandCase{.name = "close_is_left_to_others",
                                                     .startMinimised = false,
                                                     .command = 0xF060,
                                                     .handled = false,
                                                     .backMinimised = false}),
                         CaseName{});

TEST_F(LayeredPair, WindowSystemMinimiseAndRestoreTakeTheForeAlong) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return Covers(back); }));
    // Minimised through the window state instead of SystemCommand; the fore must follow just the
    // same.
    back.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return back.isMinimized(); }));
    EXPECT_TRUE(Covers(back)) << "still a layer of the minimised window";

    back.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !back.isMinimized() && Covers(back); }));
    EXPECT_EQ(VisibleTopLevelWindows(), 1);
}

TEST_F(LayeredPair, HidingAndShowingTheBackHidesAndShowsTheFore) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return Covers(back); }));
    back.hide();
    // Checked at once, with no wait: hiding the back hides the fore within the call.
    EXPECT_FALSE(back.fore()->isVisible());
    back.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Covers(back); }));
}

// onFore picks which dialog gets act; closes says whether it must end hidden, having emitted
// finished with Rejected.
struct CloseCase {
    const char* name;
    bool onFore;
    std::function<void(QDialog&)> act;
    bool closes;
};

class PairClosing : public LayeredPair, public testing::WithParamInterface<CloseCase> {};

TEST_P(PairClosing, EnterNeverClosesEscapeAndCloseReject) {
    const CloseCase& row = GetParam();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Covers(back); }));
    // CForeDialogBase converts to QDialog here, so the same act runs on either layer.
    QDialog& dialog = row.onFore ? static_cast<QDialog&>(*back.fore()) : back;
    QSignalSpy finished(&dialog, &QDialog::finished);

    row.act(dialog);

    // Checked straight after act, so any closing must happen within that call.
    EXPECT_EQ(dialog.isVisible(), !row.closes);
    if (row.closes) {
        ASSERT_EQ(finished.count(), 1);
        // The one finished signal must carry Rejected.
        EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    } else {
        EXPECT_EQ(finished.count(), 0);
    }
}

// In these rows Return, keypad Enter and accept() leave the dialog open, while Escape and close()
// finish it with Rejected.
INSTANTIATE_TEST_SUITE_P(
    Keys, PairClosing,
    testing::Values(CloseCase{"enter_on_back", false,
                              [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, false},
                    CloseCase{
                        "keypad_enter_on_back", false,
                        [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Enter, Qt::KeypadModifier); },
                        false},
                    CloseCase{"accept_on_back", false, [](QDialog& d) { d.accept(); }, false},
                    CloseCase{"escape_on_back", false,
                              [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, true},
                    CloseCase{"close_on_back", false, [](QDialog& d) { d.close(); }, true},
                    CloseCase{"enter_on_fore", true,
                              [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, false},
                    CloseCase{"escape_on_fore", true,
                              [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, true}),
    CaseName{});

TEST(LayeredPairModal, ModalRunLeavesTheForeUsable) {
    // No fixture: exec() shows the back itself, so the test body runs from a zero-delay timer
    // inside exec's event loop.
    TestBack back;
    int clicks = 0;
    QTimer::singleShot(0, &back, [&] {
        (void)QTest::qWaitFor([&] { return Covers(back) && back.fore()->button; });
        (void)QTest::qWaitForWindowExposed(&back);
        // Connected only once the fore and its button exist, which needs the back shown by exec.
        QObject::connect(back.fore()->button, &QAbstractButton::clicked, [&] { ++clicks; });
        // A real click through the back's window must reach the fore's button while the back runs
        // modally.
        QTest::mouseClick(back.windowHandle(), Qt::LeftButton, {}, kControlRect.center());
        // Ends exec with Rejected so the checks below can run.
        back.reject();
    });
    EXPECT_EQ(back.exec(), int(QDialog::Rejected));
    EXPECT_EQ(clicks, 1);
}

struct KeyColourCase {
    const char* name;
    QString gameNameReadByFore;
    QRgb expected;
};

class ForeKeyColourAtInit : public testing::TestWithParam<KeyColourCase> {};

// The launcher reads its configuration while the fore dialog is constructed; the key colour
// must follow the name read then.
TEST_P(ForeKeyColourAtInit, FollowsTheGameNameReadBeforeInit) {
    const KeyColourCase& row = GetParam();
    // The name reaches TestFore's constructor before OnInitDialog, and the key colour must follow
    // it.
    TestBack back(row.gameNameReadByFore);
    ASSERT_TRUE(ShowAndExpose(&back));
    ASSERT_NE(back.fore(), nullptr);
    EXPECT_EQ(back.fore()->keyColour(), row.expected);
}

// Only lowercase tavo gives grey 0x80; any other name, even TAVO, gives black.
INSTANTIATE_TEST_SUITE_P(
    Names, ForeKeyColourAtInit,
    testing::Values(KeyColourCase{"tavo_is_grey", "tavo", qRgb(0x80, 0x80, 0x80)},
                    KeyColourCase{"other_game_is_black", "orvane", qRgb(0, 0, 0)},
                    KeyColourCase{"capitalised_tavo_is_black", "TAVO", qRgb(0, 0, 0)}),
    CaseName{});

// Each panel owns its first-show state, so one process can hold several panels.
TEST(LayeredPairLifetime, EachBackDialogGetsItsOwnContentAndFore) {
    TestBack first;
    ASSERT_TRUE(ShowAndExpose(&first));
    ASSERT_NE(first.fore(), nullptr);

    TestBack second;
    // Moved 200 pixels right, more than the 160-pixel width, so the panels do not overlap.
    second.move(first.x() + 200, first.y());
    ASSERT_TRUE(ShowAndExpose(&second));
    ASSERT_NE(second.fore(), nullptr);
    // Each back builds its own fore and paints its own artwork.
    EXPECT_NE(second.fore(), first.fore());
    EXPECT_EQ(Argb{Rendered(&second).pixel(50, 50)}, Argb{kArtwork});
}

TEST(LayeredPairLifetime, DestroyingTheBackDeletesTheFore) {
    auto* back = new TestBack;
    ASSERT_TRUE(ShowAndExpose(back));
    // QPointer turns null when its object is destroyed, so it shows deleting the back deleted the
    // fore too.
    QPointer<CForeDialogBase> fore = back->foreDialog();
    ASSERT_FALSE(fore.isNull());
    delete back;
    EXPECT_TRUE(fore.isNull());
}

// The launcher's own artwork, with no fore dialog: the panel is artwork only.
class ArtworkOnlyBack : public CBackDialogBase {
protected:
    // Returning null is allowed: the base then runs with no fore at all.
    CForeDialogBase* CreateForeDialog() override { return nullptr; }
};

TEST(LauncherPanel, IsTheSizeOfItsArtworkCentredAndWorksWithoutFore) {
    ArtworkOnlyBack back;
    ASSERT_TRUE(ShowAndExpose(&back));
    // The launcher artwork's size, placed by the same BackDialogPosition rule as the test panel.
    const QSize panel(935, 555);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(back.geometry(), QRect(BackDialogPosition(work, panel), panel));
    EXPECT_EQ(back.foreDialog(), nullptr);

    // Minimise and restore still work with no fore to carry along.
    EXPECT_TRUE(back.SystemCommand(kScMinimize));
    EXPECT_TRUE(QTest::qWaitFor([&] { return back.isMinimized(); }));
    EXPECT_TRUE(back.SystemCommand(kScRestore));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !back.isMinimized(); }));
}

} // namespace
