/*
 * Checks the pixels a CGdipButton puts on screen and how its state follows input. ButtonOnBackdrop
 * puts a 5x2 button at kButtonAt on a blue Backdrop. Each test gives the images, shows and exposes
 * the window, then drives the button by sending events, by QTest through the window system, or by
 * setting its public flags. It then compares on-screen pixels with ExpectShows, which allows for
 * blending rounding. Expected colours treat image pixels as premultiplied and laid source-over on
 * the parent: the half red over blue gives red 128 + 0 and blue 255 × 127 / 255 = 127.
 */
#include "skin/GdipButton.h"

#include "CaseName.h"
#include "SkinFixtures.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

constexpr QRgb kBlue = qRgba(0, 0, 255, 255);
constexpr QRgb kTransparent = qRgba(0, 0, 0, 0);
constexpr QRgb kHalfRed = qRgba(128, 0, 0, 128);
constexpr QRgb kGreen = qRgba(0, 255, 0, 255);
constexpr QRgb kDarkRed = qRgba(200, 0, 0, 255);

// Three pixels: fully transparent, half-transparent red, opaque green.
QImage StandardImage() {
    return PixelRow({kTransparent, kHalfRed, kGreen});
}
// Opaque everywhere, so any pixel of the alternate face shows kDarkRed with no blending.
QImage AlternateImage() {
    return PixelRow({kDarkRed, kDarkRed, kDarkRed});
}

const QPoint kButtonAt(10, 10);

// A blue window with one 5x2 button (wider and taller than its 3x1 images) at kButtonAt.
class ButtonOnBackdrop : public testing::Test {
protected:
    void SetUp() override {
        // A child of the backdrop, so the parent pixels under it are blue; SetUp gives no images,
        // and each test adds them before ShowAndExpose.
        button = new CGdipButton(&window);
        button->setGeometry(QRect(kButtonAt, QSize(5, 2)));
    }

    // Grabs the whole backdrop and picks the pixel at kButtonAt plus the offset, so inButton is in
    // button coordinates.
    QRgb Shown(QPoint inButton) { return OnScreen(&window).pixel(kButtonAt + inButton); }

    // Waits until the button's pixel shows expected, then reports what it shows.
    void ExpectShows(QPoint inButton, QRgb expected) {
        (void)QTest::qWaitFor([&] { return NearAfterBlending(Shown(inButton), expected); });
        // The wait's own result is dropped so a timeout falls through to this check, whose message
        // prints the pixel last seen beside the wanted one.
        EXPECT_PRED2(NearAfterBlending, Shown(inButton), expected)
            << "at " << inButton.x() << "," << inButton.y() << " shows "
            << testing::PrintToString(Argb{Shown(inButton)}) << ", wanted "
            << testing::PrintToString(Argb{expected});
    }

    // The native window behind the backdrop; QTest mouse calls on it go through the window system,
    // unlike sendEvent to the button.
    QWindow* Window() { return window.windowHandle(); }

    Backdrop window{kBlue};
    CGdipButton* button = nullptr;
};

// Which face the parameterised test brings up after the first paint.
enum class Look { Standard, Pressed, Hover, Grey, Alternate };

struct FaceCase {
    const char* name;
    Look look;
    QPoint pixel; // in the button
    // Expected screen colour after blending, compared with NearAfterBlending.
    QRgb expected;
};

class ButtonFacePixels : public ButtonOnBackdrop, public testing::WithParamInterface<FaceCase> {};

TEST_P(ButtonFacePixels, ShowTheImageBlendedOverTheParentPixels) {
    const FaceCase& row = GetParam();
    button->SetStandardImage(StandardImage());
    // Both faces are given before the first paint, so every look has an alternate to switch to.
    button->SetAlternateImage(AlternateImage());
    ASSERT_TRUE(ShowAndExpose(&window));
    switch (row.look) {
    case Look::Standard:
        break;
    case Look::Pressed:
        button->setDown(true);
        break;
    case Look::Hover: {
        // Local, window and global positions of the same point, pixel (1, 0) of the button;
        // sending Enter marks the button hovered without moving the real pointer.
        QEnterEvent enter(QPointF(1, 0), QPointF(kButtonAt + QPoint(1, 0)),
                          QPointF(button->mapToGlobal(QPoint(1, 0))));
        QCoreApplication::sendEvent(button, &enter);
        break;
    }
    case Look::Grey:
        // Grey and Alternate are driven through public fields, and update() is needed because
        // assigning a field schedules no repaint.
        button->m_disabledLook = true;
        button->update();
        break;
    case Look::Alternate:
        button->m_showAlternate = true;
        // Cleared so the pixel shows the alternate face and not a grey one.
        button->m_disabledLook = false;
        button->update();
        break;
    }
    ExpectShows(row.pixel, row.expected);
}

// Hover values fit moving each premultiplied channel a twentieth of the way to its alpha before
// blending: opaque green's red and blue become 255 / 20 ≈ 13, the half red's green and blue become
// 128 / 20 ≈ 6, and blue then ends at 6 + 127 = 133. Grey values fit luma weights: 0.587 × 255 ≈
// 150 for green, 0.299 × 128 ≈ 38 for half red, plus 127 from the blue parent gives 165.
INSTANTIATE_TEST_SUITE_P(
    Faces, ButtonFacePixels,
    testing::Values(
        FaceCase{"transparent_image_pixel_shows_parent", Look::Standard, {0, 0}, kBlue},
        FaceCase{"half_transparent_pixel_blends_with_parent",
                 Look::Standard,
                 {1, 0},
                 qRgba(128, 0, 127, 255)},
        FaceCase{"opaque_pixel_covers_parent", Look::Standard, {2, 0}, kGreen},
        FaceCase{"parent_beside_image_in_wider_button", Look::Standard, {4, 0}, kBlue},
        FaceCase{"parent_below_image_in_taller_button", Look::Standard, {1, 1}, kBlue},
        FaceCase{"pressed_without_toggle_looks_like_standard",
                 Look::Pressed,
                 {1, 0},
                 qRgba(128, 0, 127, 255)},
        FaceCase{"hover_leaves_transparent_pixel_alone", Look::Hover, {0, 0}, kBlue},
        FaceCase{"hover_brightens_half_transparent_pixel_before_blending",
                 Look::Hover,
                 {1, 0},
                 qRgba(128, 6, 133, 255)},
        FaceCase{"hover_brightens_opaque_pixel", Look::Hover, {2, 0}, qRgba(13, 255, 13, 255)},
        FaceCase{"grey_half_transparent_pixel", Look::Grey, {1, 0}, qRgba(38, 38, 165, 255)},
        FaceCase{"grey_opaque_pixel", Look::Grey, {2, 0}, qRgba(150, 150, 150, 255)},
        FaceCase{"grey_beside_image_is_parent", Look::Grey, {4, 0}, kBlue},
        FaceCase{"alternate_selected_from_outside", Look::Alternate, {0, 0}, kDarkRed},
        FaceCase{"alternate_beside_image_is_parent", Look::Alternate, {3, 0}, kBlue}),
    CaseName{});

TEST_F(ButtonOnBackdrop, SmallerButtonClipsTheImageInsteadOfScalingIt) {
    // Narrower than the 3-pixel image: pixel 1 still shows the half-red value of image pixel 1, so
    // the image is cut at the button edge, not squeezed.
    button->setGeometry(QRect(kButtonAt, QSize(2, 1)));
    button->SetStandardImage(StandardImage());
    ASSERT_TRUE(ShowAndExpose(&window));
    ExpectShows({0, 0}, kBlue);
    ExpectShows({1, 0}, qRgba(128, 0, 127, 255));
}

TEST_F(ButtonOnBackdrop, HoverFaceAppearsOnEnterNotOnABareMoveAndEndsOnLeave) {
    button->SetStandardImage(StandardImage());
    ASSERT_TRUE(ShowAndExpose(&window));
    ExpectShows({2, 0}, kGreen);

    QMouseEvent move(QEvent::MouseMove, QPointF(2, 0), QPointF(kButtonAt + QPoint(2, 0)),
                     QPointF(button->mapToGlobal(QPoint(2, 0))), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(button, &move);
    // Flushes any repaint the move could have caused before hovering() and the pixel are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(button->hovering());
    ExpectShows({2, 0}, kGreen);

    QEnterEvent enter(QPointF(2, 0), QPointF(kButtonAt + QPoint(2, 0)),
                      QPointF(button->mapToGlobal(QPoint(2, 0))));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->hovering());
    ExpectShows({2, 0}, qRgba(13, 255, 13, 255));

    // A bare Leave event ends hover and brings back the plain green.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->hovering());
    ExpectShows({2, 0}, kGreen);
}

TEST_F(ButtonOnBackdrop, PointerEnteringThroughTheWindowSystemShowsHover) {
    button->SetStandardImage(StandardImage());
    ASSERT_TRUE(ShowAndExpose(&window));
    // Starting outside makes the next move a real entry, which the window system turns into Enter,
    // and moving away again into Leave.
    QTest::mouseMove(Window(), QPoint(60, 60));
    ExpectShows({2, 0}, kGreen);
    QTest::mouseMove(Window(), kButtonAt + QPoint(2, 0));
    ExpectShows({2, 0}, qRgba(13, 255, 13, 255));
    QTest::mouseMove(Window(), QPoint(60, 60));
    ExpectShows({2, 0}, kGreen);
}

TEST_F(ButtonOnBackdrop, ToggleFlipsOnEachPressAndShowsTheAlternateImage) {
    button->SetStandardImage(StandardImage());
    button->SetAlternateImage(AlternateImage());
    button->SetToggleMode(true);
    ASSERT_TRUE(ShowAndExpose(&window));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    const QPoint at = kButtonAt + QPoint(2, 0);

    // The press alone flips m_showAlternate; clicked only comes with the release.
    QTest::mousePress(Window(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(button->m_showAlternate);
    EXPECT_EQ(clicked.count(), 0) << "the flip comes with the press, before the click";
    ExpectShows({2, 0}, kDarkRed); // alternate, pressed

    QTest::mouseRelease(Window(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(button->m_showAlternate) << "releasing does not flip back";
    EXPECT_EQ(clicked.count(), 1);
    // Leave ends any hover from the pointer resting over the button, so the at-rest alternate can
    // be compared with plain kDarkRed.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    ExpectShows({2, 0}, kDarkRed); // alternate, at rest

    // The second press flips back to the standard face; the release then closes the press.
    QTest::mousePress(Window(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(button->m_showAlternate);
    ExpectShows({2, 0}, kGreen); // standard, pressed
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, at);
}

TEST_F(ButtonOnBackdrop, DoubleClickIsTwoPresses) {
    button->SetStandardImage(StandardImage());
    button->SetAlternateImage(AlternateImage());
    button->SetToggleMode(true);
    ASSERT_TRUE(ShowAndExpose(&window));
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    // The test expects pressed and clicked twice each from one double click, and the two flips end
    // on the standard face.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, kButtonAt + QPoint(2, 0));

    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_FALSE(button->m_showAlternate) << "flipped twice";
}

TEST_F(ButtonOnBackdrop, ToggleModeNeedsAnAlternateImage) {
    button->SetStandardImage(StandardImage());
    // Without an alternate image the request is refused, so toggleMode() stays false and a full
    // click changes nothing.
    button->SetToggleMode(true);
    EXPECT_FALSE(button->toggleMode());
    ASSERT_TRUE(ShowAndExpose(&window));

    QTest::mouseClick(Window(), Qt::LeftButton, {}, kButtonAt + QPoint(2, 0));

    EXPECT_FALSE(button->m_showAlternate);
}

TEST_F(ButtonOnBackdrop, ImageGivenAfterAnEmptyPaintIsStillShown) {
    // Shown with no image: the first paint leaves the parent blue and facesReady() false.
    ASSERT_TRUE(ShowAndExpose(&window));
    ExpectShows({2, 0}, kBlue);
    EXPECT_FALSE(button->facesReady());

    // An image given later, plus update(), must still build the faces on the next paint.
    button->SetStandardImage(StandardImage());
    button->update();

    ExpectShows({2, 0}, kGreen);
    EXPECT_TRUE(button->facesReady());
}

TEST_F(ButtonOnBackdrop, FacesKeepTheParentPixelsOfTheFirstPaint) {
    button->SetStandardImage(StandardImage());
    ASSERT_TRUE(ShowAndExpose(&window));
    ExpectShows({0, 0}, kBlue);

    // Repaints the backdrop yellow and waits until (60, 60), away from the button, is yellow, so
    // the button's next repaint happens over the new colour.
    window.setColour(qRgba(255, 255, 0, 255));
    (void)QTest::qWaitFor([&] { return OnScreen(&window).pixel(60, 60) == qRgb(255, 255, 0); });
    button->update();
    QCoreApplication::processEvents();

    // The transparent pixel still shows the blue from the first paint, not the yellow now beneath.
    ExpectShows({0, 0}, kBlue);
}

TEST_F(ButtonOnBackdrop, MissingResourceLeavesTheButtonEmpty) {
    // -1 names no resource: the call reports false and the button paints nothing.
    EXPECT_FALSE(button->SetStandardImage(-1));
    ASSERT_TRUE(ShowAndExpose(&window));
    ExpectShows({2, 0}, kBlue);
    EXPECT_FALSE(button->facesReady());
}

TEST_F(ButtonOnBackdrop, HintTextBecomesTheTooltipOnlyWhenActive) {
    button->SetHintText(QString(), true);
    EXPECT_TRUE(button->hintText().isEmpty());

    // With the flag false the text is stored but the tooltip stays empty.
    button->SetHintText(QStringLiteral("Sound"), false);
    EXPECT_EQ(button->hintText(), QStringLiteral("Sound"));
    EXPECT_TRUE(button->toolTip().isEmpty());

    // Entering the button makes the stored hint its tooltip.
    QEnterEvent enter(QPointF(1, 0), QPointF(kButtonAt), QPointF(button->mapToGlobal(QPoint())));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Sound"));
}

TEST(LauncherButtonImage, LoadsFromTheResourcesAtItsOwnSize) {
    CGdipButton button;
    // Resource id 152 must load, and sizeHint() takes the image's own 93x30 size.
    EXPECT_TRUE(button.SetStandardImage(152));
    EXPECT_EQ(button.sizeHint(), QSize(93, 30));
}

} // namespace
