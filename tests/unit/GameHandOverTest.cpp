// The textual rules that pick the game server's entry address out of the login page's
// navigations and read the server number from it.
#include "launcher/GameHandOver.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

struct HandOverCase {
    const char* name;
    const char* address;
    bool handedOver;
    const char* serverId;
};

class GameHandOverTest : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(GameHandOverTest, RecognisesTheEntryAddressAndItsServer) {
    const QString address = QString::fromLatin1(GetParam().address);
    EXPECT_EQ(IsGameEntryAddress(address), GetParam().handedOver);
    EXPECT_EQ(GameServerId(address), QString::fromLatin1(GetParam().serverId));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, GameHandOverTest,
    ::testing::Values(
        HandOverCase{"marker_in_41_characters", "http://s1.localhost/login.php?loginname=a", false,
                     "1"},
        HandOverCase{"marker_in_42_characters", "http://s1.localhost/login.php?loginname=ab", true,
                     "1"},
        HandOverCase{"game_main_marker", "http://s7.example.com/index.php?dshbgamemain=curwin",
                     true, "7"},
        HandOverCase{"no_marker", "http://s7.example.com/index.php?loginname=demo&x=12345", false,
                     "7"},
        HandOverCase{"marker_in_other_case", "http://s7.example.com/LOGIN.php?loginname=demo12345",
                     false, "7"},
        HandOverCase{"secure_scheme_keeps_the_letter",
                     "https://s12.example.com/login.php?loginname=demo", true, "s12"},
        HandOverCase{"dotted_digit_host", "http://192.168.1.20/login.php?loginname=demo", true,
                     "92"},
        HandOverCase{"no_dot", "http://localhost:8080/game?dshbgamemain=curwin&x=1", true, ""},
        HandOverCase{"first_dot_within_the_prefix", "http://a.example.com/login.php?loginname=d",
                     true, ""}),
    vantel::test::CaseName());

} // namespace
