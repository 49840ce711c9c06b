// The launcher panel's layout: the rectangles the configuration gives each control, and the
// table of its buttons.
#include "launcher/Layout.h"

#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <map>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// A row names the four edge strings of one configured rectangle and the QRect that ConfiguredRect
// must build from them.
struct RectCase {
    const char* name;
    const char* left;
    const char* top;
    const char* right;
    const char* bottom;
    QRect expected;
};

class ConfiguredRectTest : public ::testing::TestWithParam<RectCase> {};

// Setting only rectangle 7's fields shows that index 7 selects exactly those four fields.
TEST_P(ConfiguredRectTest, ParsesEdgesIntoAPlaceableRectangle) {
    RemoteConfigValues config;
    config.RECT7_L = GetParam().left;
    config.RECT7_T = GetParam().top;
    config.RECT7_R = GetParam().right;
    config.RECT7_B = GetParam().bottom;
    EXPECT_EQ(ConfiguredRect(config, 7), GetParam().expected);
}

// Edges are read as leading integers, so " 20" and "40 " give 20 and 40, and texts with no digits
// read as 0, which gives an empty rectangle at the origin. Size is right minus left by bottom
// minus top: "negative" gives 5-(-10)=15 by 0-(-20)=20. "inverted" floors both sides at zero, and
// "huge" caps 2147483647 at 1<<20.
INSTANTIATE_TEST_SUITE_P(Edges, ConfiguredRectTest,
                         ::testing::Values(RectCase{.name = "default",
                                                    .left = "683",
                                                    .top = "161",
                                                    .right = "776",
                                                    .bottom = "191",
                                                    .expected = QRect(683, 161, 93, 30)},
                                           RectCase{.name = "text",
                                                    .left = "left",
                                                    .top = "top",
                                                    .right = "right",
                                                    .bottom = "bottom",
                                                    .expected = QRect(0, 0, 0, 0)},
                                           RectCase{.name = "trailing_junk",
                                                    .left = "10px",
                                                    .top = " 20",
                                                    .right = "+30;",
                                                    .bottom = "40 ",
                                                    .expected = QRect(10, 20, 20, 20)},
                                           RectCase{.name = "negative",
                                                    .left = "-10",
                                                    .top = "-20",
                                                    .right = "5",
                                                    .bottom = "0",
                                                    .expected = QRect(-10, -20, 15, 20)},
                                           RectCase{.name = "inverted",
                                                    .left = "100",
                                                    .top = "100",
                                                    .right = "50",
                                                    .bottom = "40",
                                                    .expected = QRect(100, 100, 0, 0)},
                                           RectCase{.name = "huge",
                                                    .left = "0",
                                                    .top = "0",
                                                    .right = "99999999999",
                                                    .bottom = "2147483647",
                                                    .expected = QRect(0, 0, 1 << 20, 1 << 20)},
                                           RectCase{.name = "huge_negative_origin",
                                                    .left = "-2147483648",
                                                    .top = "0",
                                                    .right = "2147483647",
                                                    .bottom = "10",
                                                    .expected = QRect(-(1 << 20), 0, 1 << 20, 10)}),
                         vantel::test::CaseName());

// Under the built-in configuration, each button's rectangle is keyed by control id. Minimise and
// exit are 37-pixel squares at y 120, and the other buttons are 93 by 30 at y 161.
TEST(ConfiguredRect, BuiltInLayoutPlacesEveryControl) {
    RemoteConfigValues config;
    ReadBuiltInConfig(config);
    const std::map<int, QRect> expected = {
        {kIdOfficialSite, {307, 161, 93, 30}}, {kIdPayCentre, {401, 161, 93, 30}},
        {kIdForum, {495, 161, 93, 30}},        {kIdCustomerService, {589, 161, 93, 30}},
        {kIdMinimise, {730, 120, 37, 37}},     {kIdExit, {773, 120, 37, 37}},
        {kIdRegistration, {683, 161, 93, 30}},
    };
    // The loop runs over the table rather than the map, so every row is checked. A row whose id is
    // missing from the map makes at() throw, and the test fails.
    for (const LauncherButton& button : kLauncherButtons)
        EXPECT_EQ(ConfiguredRect(config, button.rectIndex), expected.at(button.controlId))
            << button.controlId;
    // The browser area is 488 by 302 at 280,193, and index 0 must give that same rectangle.
    EXPECT_EQ(ConfiguredRect(config, kBrowserRectIndex), QRect(280, 193, 488, 302));
    EXPECT_EQ(ConfiguredRect(config, 0), ConfiguredRect(config, kBrowserRectIndex));
}

// Each id must map back to its own row by address, so a duplicated id fails here. kIdBrowser and 0
// have no row.
TEST(LauncherButtons, EachIdFindsItsOwnRow) {
    for (const LauncherButton& button : kLauncherButtons)
        EXPECT_EQ(FindLauncherButton(button.controlId), &button);
    EXPECT_EQ(FindLauncherButton(kIdBrowser), nullptr);
    EXPECT_EQ(FindLauncherButton(0), nullptr);
}

} // namespace
