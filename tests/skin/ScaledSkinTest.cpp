// The skin on a scaled screen. This process runs at the scale QT_SCALE_FACTOR gives (ctest runs
// it at 1, 1.75 and 2): above 1 every skin image is the picture drawn at 2x and measures its 1x
// size in logical pixels, and where the screen's ratio is a whole number the controls and the
// panel show their picture pixel for pixel, not the 1x one enlarged. Screenshots are kept
// (VANTEL_SCREENSHOT_DIR).
#include "CaseName.h"
#include "Screenshots.h"
#include "skin/BackDialogBase.h"
#include "skin/GdipButton.h"
#include "skin/PngImage.h"
#include "SkinFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

QString ScaleFactor() {
    return qEnvironmentVariable("QT_SCALE_FACTOR", "1");
}

// The pictures this run should get: the 2x ones on any scaled screen.
int ExpectedPictureScale() {
    return ScaleFactor().toDouble() > 1.0 ? 2 : 1;
}

// An image's device pixels, premultiplied, whatever ratio it was given.
QImage DevicePixels(QImage image) {
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A skin file as it is stored: <id>.png at scale 1, <id>@2x.png at scale 2.
QImage FilePixels(int id, int scale) {
    const QString path =
        scale == 2 ? QStringLiteral(":/PNG/%1@2x").arg(id) : QStringLiteral(":/PNG/%1").arg(id);
    return DevicePixels(QImage(path, "PNG"));
}

// Whether a grab shows the picture's opaque pixels exactly, the picture's top-left corner at
// the logical point at; the soft edges blend with what lies under them.
testing::AssertionResult ShowsOpaquePixels(const QImage& shown, QPoint at, qreal ratio,
                                           const QImage& picture) {
    const QPoint origin = at * ratio;
    int compared = 0;
    for (int v = 0; v < picture.height(); ++v) {
        for (int u = 0; u < picture.width(); ++u) {
            const QRgb expected = picture.pixel(u, v);
            if (qAlpha(expected) != 255)
                continue;
            const QRgb actual = shown.pixel(origin + QPoint(u, v));
            if (actual != expected)
                return testing::AssertionFailure()
                       << "pixel " << u << "," << v << " shows "
                       << testing::PrintToString(Argb{actual}) << ", the picture has "
                       << testing::PrintToString(Argb{expected});
            ++compared;
        }
    }
    if (compared == 0)
        return testing::AssertionFailure() << "the picture has no opaque pixel";
    return testing::AssertionSuccess();
}

struct PictureCase {
    const char* name;
    int id;
};

// One of each kind the artwork tool draws.
const PictureCase kPictures[] = {
    {"panel", 133},         {"page_button", 152},       {"round_button", 154},
    {"caption_band", 156},  {"caption_corner", 158},    {"border", 160},
    {"border_corner", 162}, {"settings", 166},          {"close", 171},
    {"window_icon", 176},   {"update_background", 180}, {"update_bar", 182},
};

class PictureForTheScreen : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureForTheScreen, IsDrawnForItsRatioAndMeasuresItsOneTimesSize) {
    const int id = GetParam().id;
    const int scale = ExpectedPictureScale();
    const QImage image = LoadPngImage(id);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.devicePixelRatio(), scale);
    EXPECT_EQ(image.deviceIndependentSize().toSize(), FilePixels(id, 1).size());
    EXPECT_TRUE(DevicePixels(image) == FilePixels(id, scale))
        << "not the picture drawn at " << scale << "x";
}

INSTANTIATE_TEST_SUITE_P(Skin, PictureForTheScreen, testing::ValuesIn(kPictures), CaseName());

constexpr QRgb kGround = qRgb(30, 60, 90);
const QPoint kButtonAt(10, 10);

// The page buttons of the panel and the caption buttons of the game window.
const PictureCase kButtons[] = {
    {"page_button", 152}, {"exit_button", 154}, {"settings", 166},
    {"sound_on", 167},    {"close", 171},
};

class ButtonOnTheScreen : public testing::TestWithParam<PictureCase> {};

TEST_P(ButtonOnTheScreen, ShowsItsPicturePixelForPixel) {
    const int id = GetParam().id;
    const QSize logical = FilePixels(id, 1).size();
    Backdrop ground(kGround, QSize(120, 60));
    auto* button = new CGdipButton(&ground);
    ASSERT_TRUE(button->SetStandardImage(id));
    EXPECT_EQ(button->sizeHint(), logical);
    button->setGeometry(QRect(kButtonAt, logical));
    ASSERT_TRUE(ShowAndExpose(&ground));

    const QImage shown = Rendered(&ground);
    KeepScreenshot(shown, QStringLiteral("skin-%1x-%2.png").arg(ScaleFactor(), GetParam().name));
    const qreal ratio = ground.devicePixelRatio();
    if (ratio != std::round(ratio))
        GTEST_SKIP() << "at a ratio of " << ratio << " the picture is resampled";
    ASSERT_EQ(ratio, ExpectedPictureScale());
    EXPECT_TRUE(ShowsOpaquePixels(shown, kButtonAt, ratio, FilePixels(id, ExpectedPictureScale())));
}

INSTANTIATE_TEST_SUITE_P(Skin, ButtonOnTheScreen, testing::ValuesIn(kButtons), CaseName());

// The panel with its artwork (PNG 133) and no controls.
class ArtworkPanel : public CBackDialogBase {
protected:
    CForeDialogBase* CreateForeDialog() override { return nullptr; }
};

TEST(PanelOnTheScreen, KeepsItsSizeAndShowsThePictureForTheScreen) {
    const QSize logical = FilePixels(133, 1).size();
    ArtworkPanel panel;
    ASSERT_TRUE(ShowAndExpose(&panel));
    EXPECT_EQ(panel.size(), logical);
    EXPECT_EQ(panel.minimumSize(), logical);
    EXPECT_EQ(panel.maximumSize(), logical);

    const QImage shown = Rendered(&panel);
    KeepScreenshot(shown, QStringLiteral("skin-%1x-panel.png").arg(ScaleFactor()));
    const qreal ratio = panel.devicePixelRatio();
    if (ratio != std::round(ratio))
        GTEST_SKIP() << "at a ratio of " << ratio << " the picture is resampled";
    ASSERT_EQ(ratio, ExpectedPictureScale());
    EXPECT_TRUE(ShowsOpaquePixels(shown, QPoint(0, 0), ratio, FilePixels(133, ratio)));
}

} // namespace
