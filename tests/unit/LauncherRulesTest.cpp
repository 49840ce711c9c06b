// The launcher's decisions that need no window: layout rectangles, the start-up branch and which
// web addresses it opens or fetches.
#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "launcher/Layout.h"
#include "launcher/StartupDecision.h"
#include "platform/WebAddressRule.h"
#include "QtPrinters.h"
#include "net/HttpGet.h"

#include <gtest/gtest.h>
#include <map>

using namespace vantel;

namespace {

// Each row holds the four edge texts of one configured rectangle as strings, since the
// configuration keeps them as text and ConfiguredRect has to parse them itself.
struct RectCase {
    const char* name;
    const char* left;
    const char* top;
    const char* right;
    const char* bottom;
    QRect expected;
};

class ConfiguredRectTest : public ::testing::TestWithParam<RectCase> {};

// Only rectangle 7's four fields are set and the rest of config stays default, so
// ConfiguredRect(config, 7) must read exactly the RECT7 L, T, R and B fields.
TEST_P(ConfiguredRectTest, ParsesEdgesIntoAPlaceableRectangle) {
    RemoteConfigValues config;
    config.RECT7_L = GetParam().left;
    config.RECT7_T = GetParam().top;
    config.RECT7_R = GetParam().right;
    config.RECT7_B = GetParam().bottom;
    EXPECT_EQ(ConfiguredRect(config, 7), GetParam().expected);
}

// Each edge is read as a leading integer, so "10px" is 10 and "+30;" is 30, giving a width of
// 30-10=20. Width is right minus left and height is bottom minus top, floored at zero ("Inverted":
// 50-100 gives 0) and capped at 1<<20. "Huge" reads 99999999999 as 2147483647, and its width is
// capped to 1048576. "HugeNegativeOrigin" shows the origin is also held within -(1<<20).
INSTANTIATE_TEST_SUITE_P(
    Edges, ConfiguredRectTest,
    ::testing::Values(RectCase{"Default", "683", "161", "776", "191", QRect(683, 161, 93, 30)},
                      RectCase{"Text", "left", "top", "right", "bottom", QRect(0, 0, 0, 0)},
                      RectCase{"TrailingJunk", "10px", " 20", "+30;", "40 ", QRect(10, 20, 20, 20)},
                      RectCase{"Negative", "-10", "-20", "5", "0", QRect(-10, -20, 15, 20)},
                      RectCase{"Inverted", "100", "100", "50", "40", QRect(100, 100, 0, 0)},
                      RectCase{"Huge", "0", "0", "99999999999", "2147483647",
                               QRect(0, 0, 1 << 20, 1 << 20)},
                      RectCase{"HugeNegativeOrigin", "-2147483648", "0", "2147483647", "10",
                               QRect(-(1 << 20), 0, 1 << 20, 10)}),
    vantel::test::CaseName());

// ReadBuiltInConfig fills config with the built-in values, and the map gives the rectangle each
// button must get from them.
TEST(ConfiguredRect, BuiltInLayoutPlacesEveryControl) {
    RemoteConfigValues config;
    ReadBuiltInConfig(config);
    const std::map<int, QRect> expected = {
        {kIdOfficialSite, {307, 161, 93, 30}}, {kIdPayCentre, {401, 161, 93, 30}},
        {kIdForum, {495, 161, 93, 30}},        {kIdCustomerService, {589, 161, 93, 30}},
        {kIdMinimise, {730, 120, 37, 37}},     {kIdExit, {773, 120, 37, 37}},
        {kIdRegistration, {683, 161, 93, 30}},
    };
    // expected.at throws for a control id the map lacks, which fails the test, so a new row in
    // kLauncherButtons needs its rectangle added here.
    for (const LauncherButton& button : kLauncherButtons)
        EXPECT_EQ(ConfiguredRect(config, button.rectIndex), expected.at(button.controlId))
            << button.controlId;
    EXPECT_EQ(ConfiguredRect(config, kBrowserRectIndex), QRect(280, 193, 488, 302));
    // Index 0 must resolve to the same rectangle as kBrowserRectIndex.
    EXPECT_EQ(ConfiguredRect(config, 0), ConfiguredRect(config, kBrowserRectIndex));
}

// FindLauncherButton must return the address of the table row itself. The browser id and 0 have no
// button row and give nullptr.
TEST(LauncherButtons, EachIdFindsItsOwnRow) {
    for (const LauncherButton& button : kLauncherButtons)
        EXPECT_EQ(FindLauncherButton(button.controlId), &button);
    EXPECT_EQ(FindLauncherButton(kIdBrowser), nullptr);
    EXPECT_EQ(FindLauncherButton(0), nullptr);
}

struct BranchCase {
    const char* name;
    StartupFacts facts;
    StartupBranch expected;
};

class StartupBranchTest : public ::testing::TestWithParam<BranchCase> {};

TEST_P(StartupBranchTest, ChoosesTheBranch) {
    EXPECT_EQ(DecideStartupBranch(GetParam().facts), GetParam().expected);
}

// With the sixth field set, any difference between the fourth and fifth fields gives SelfUpdate,
// whether the offer is older, empty or differs only in letter case. The third field, set in
// "MarkerStopsUpdate", keeps Normal despite a differing offer. The rows named for a restart
// argument or a failed fetch give AfterUpdate even with the third field set. Trailing fields left
// out take their defaults, so "FetchFailed" leaves the sixth unset.
INSTANTIATE_TEST_SUITE_P(
    Facts, StartupBranchTest,
    ::testing::Values(
        BranchCase{"SameVersion",
                   {false, true, false, "1.0.0.11", "1.0.0.11", true},
                   StartupBranch::Normal},
        BranchCase{"OlderOffered",
                   {false, true, false, "1.0.0.11", "1.0.0.10", true},
                   StartupBranch::SelfUpdate},
        BranchCase{
            "EmptyOffer", {false, true, false, "1.0.0.11", "", true}, StartupBranch::SelfUpdate},
        BranchCase{"CaseDiffers",
                   {false, true, false, "1.0.0.1a", "1.0.0.1A", true},
                   StartupBranch::SelfUpdate},
        // Without a release the signed document binds no file to its offer: nothing to fetch.
        BranchCase{"OfferWithoutRelease",
                   {false, true, false, "1.0.0.11", "1.0.0.12", false},
                   StartupBranch::Normal},
        // The player reached the game while the fetch ran: no swap under the running game.
        BranchCase{"GameHandedOverDuringFetch",
                   {false, true, false, "1.0.0.11", "1.0.0.12", true, true},
                   StartupBranch::Normal},
        BranchCase{
            "MarkerStopsUpdate", {false, true, true, "1.0.0.11", "2", true}, StartupBranch::Normal},
        BranchCase{"RestartedWithArgument",
                   {true, true, false, "1.0.0.11", "2", true},
                   StartupBranch::AfterUpdate},
        BranchCase{
            "FetchFailed", {false, false, false, "1.0.0.11", ""}, StartupBranch::AfterUpdate},
        BranchCase{
            "ArgumentAndFetchFailed", {true, false, true, "1", "2"}, StartupBranch::AfterUpdate}),
    vantel::test::CaseName());

struct WebAddressCase {
    const char* name;
    QString address;
    QByteArray encoded; // what a download requests; empty when the address is refused
};

using vantel::test::PrintTo;

class WebAddressRuleTest : public ::testing::TestWithParam<WebAddressCase> {};

// IsWebAddress and EncodeWebUrl must agree: an address is accepted exactly when its encoding is
// non-empty, so opening and fetching share one rule.
TEST_P(WebAddressRuleTest, OneRuleForOpeningAndFetching) {
    const WebAddressCase& row = GetParam();
    EXPECT_EQ(IsWebAddress(row.address), !row.encoded.isEmpty());
    EXPECT_EQ(EncodeWebUrl(row.address), row.encoded);
}

// Accepted addresses come back with the scheme and host lower-cased, the path's case kept, and a
// pipe or a space percent-encoded. Only http and https with a host pass. File, ftp, script,
// hostless, relative and empty addresses all encode to an empty array.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressRuleTest,
    ::testing::Values(
        WebAddressCase{"http", "http://host/tavo/", "http://host/tavo/"},
        WebAddressCase{"https_with_port", "https://host:8443/a?b=1", "https://host:8443/a?b=1"},
        WebAddressCase{"scheme_in_capitals", "HTTP://Host/Pay", "http://host/Pay"},
        // Qt's tolerant reading takes what a page or a configuration writes loosely.
        WebAddressCase{"pipe_in_the_query", "http://host/pay?a=1|2", "http://host/pay?a=1%7C2"},
        WebAddressCase{"space_in_the_path", "http://host/pay center/", "http://host/pay%20center/"},
        WebAddressCase{"file", "file:///etc/passwd", ""}, WebAddressCase{"ftp", "ftp://host/x", ""},
        WebAddressCase{"script", "javascript:alert(1)", ""},
        WebAddressCase{"no_host", "http:///path", ""}, WebAddressCase{"relative", "/tavo/", ""},
        WebAddressCase{"empty", "", ""}),
    test::CaseName());

} // namespace
