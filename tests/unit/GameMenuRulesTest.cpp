// The game window's menus and tray icon: the configured texts in their popups, the tray tip,
// and how two tray clicks make a double click.
#include "gamewnd/GameMenuRules.h"

#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// GameMenuItems returns five items in a fixed order, three for the main popup and two for the tray
// popup, each with its configured text. An empty text still gives an item rather than dropping it.
TEST(GameMenu, ConfiguredTextsEmptyOnesIncludedInTheirPopups) {
    RemoteConfigValues config;
    config.RefushName = "刷新";
    config.ClearConentName = "清除缓存";
    config.FlashSettingName = "flash设置";
    config.ShowWindowName = "显示窗口";
    config.ExitName = "";
    // The config's texts are copied into the items unchanged, the Chinese and mixed ones included.
    const auto items = GameMenuItems(config);
    const std::vector<std::tuple<GamePopup, int, QString>> expected{
        {GamePopup::Main, kCmdRestart, "刷新"},
        {GamePopup::Main, kCmdCacheCleaner, "清除缓存"},
        {GamePopup::Main, kCmdFlashSettings, "flash设置"},
        {GamePopup::Tray, kCmdShowWindow, "显示窗口"},
        {GamePopup::Tray, kCmdExit, ""},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(std::tie(items[i].popup, items[i].command, items[i].text), expected[i]) << i;
}

// The cut counts UTF-16 units: 200 x's become 127 and a short title stays as it is. 126 x's plus
// one emoji make 128 units, so a cut at 127 would split the surrogate pair; the emoji is dropped
// and 126 x's remain.
TEST(TrayTip, CutTo127CharactersWithoutHalvingOne) {
    EXPECT_EQ(TrayTip(QString(200, QLatin1Char('x'))), QString(127, QLatin1Char('x')));
    EXPECT_EQ(TrayTip("Orvane"), "Orvane");
    // A character outside the basic plane across the cut is left out whole.
    const QString title = QString(126, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F3AE");
    EXPECT_EQ(TrayTip(title), QString(126, QLatin1Char('x')));
}

// Click times in milliseconds, fed in order to one TrayClickPairs, and what each Click call must
// return.
struct ClickCase {
    const char* name;
    std::vector<qint64> clicksMs;
    std::vector<bool> doubles;
};

class TrayClickPairsTable : public testing::TestWithParam<ClickCase> {};

// A click within 400 ms of an unpaired first click returns true, 400 itself included, unlike the
// strict limit in IsSecondClick. A completed pair resets, so the next click starts a new pair. A
// click that comes too late becomes the new first: 1000, 1500, 1600 give false, false, true.
TEST_P(TrayClickPairsTable, TwoClicksWithinTheIntervalMakeADoubleClick) {
    const ClickCase& row = GetParam();
    TrayClickPairs pairs;
    std::vector<bool> doubles;
    for (qint64 at : row.clicksMs)
        doubles.push_back(pairs.Click(at, 400));
    EXPECT_EQ(doubles, row.doubles);
}

// In the four-click row the 1200 click is false although it comes 100 ms after 1100, because the
// 1000 and 1100 clicks already made a pair.
INSTANTIATE_TEST_SUITE_P(
    Clicks, TrayClickPairsTable,
    testing::Values(ClickCase{"single_click_does_nothing", {1000}, {false}},
                    ClickCase{"within_the_interval", {1000, 1400}, {false, true}},
                    ClickCase{"too_slow", {1000, 1401}, {false, false}},
                    ClickCase{"slow_then_quick", {1000, 1500, 1600}, {false, false, true}},
                    ClickCase{"third_click_starts_a_new_pair",
                              {1000, 1100, 1200, 1300},
                              {false, true, false, true}}),
    vantel::test::CaseName());

} // namespace
