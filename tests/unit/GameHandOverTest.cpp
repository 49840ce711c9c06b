// The textual rules that pick the game server's entry address out of the login page's
// navigations and read the server number from it.
#include "launcher/GameHandOver.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// An address the login page navigates to, whether it is the game entry, and the server id expected
// from it.
struct HandOverCase {
    const char* name;
    const char* address;
    bool handedOver;
    const char* serverId;
};

class GameHandOverTest : public ::testing::TestWithParam<HandOverCase> {};

// Both rules run on every address, so the server id is checked even for addresses that are not the
// entry.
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

// A candidate server id and whether it may be stored.
struct ServerIdCase {
    const char* name;
    QString id;
    bool storable;
};

class StorableServerIdTest : public ::testing::TestWithParam<ServerIdCase> {};

// The rows accept 1 to 16 letters and digits and refuse 17 characters and the empty id. They
// refuse ids that contain the lower-case words version or platform, though VERSION in capitals
// passes. A colon, slash or question mark, a line break, or fullwidth digits also refuse the id;
// the line-break row carries a second key=value line after the break.
TEST_P(StorableServerIdTest, KeepsOnlyWhatReadsBackAsTheServerNumber) {
    EXPECT_EQ(IsStorableServerId(GetParam().id), GetParam().storable);
}

INSTANTIATE_TEST_SUITE_P(
    ServerIds, StorableServerIdTest,
    ::testing::Values(ServerIdCase{"digits", "12", true},
                      ServerIdCase{"letter_and_digits", "s12", true},
                      ServerIdCase{"sixteen_characters", "abcdefgh12345678", true},
                      ServerIdCase{"seventeen_characters", "abcdefgh123456789", false},
                      ServerIdCase{"empty", "", false},
                      ServerIdCase{"holds_version", "sversion", false},
                      ServerIdCase{"holds_platform", "platform2", false},
                      ServerIdCase{"key_in_other_case_reads_as_a_number", "VERSION", true},
                      ServerIdCase{"port_and_path", "ost:47180/game?x=1", false},
                      ServerIdCase{"line_break", "1\nwin_width=1", false},
                      ServerIdCase{"non_ascii_digit", QString::fromUtf8("１２"), false}),
    vantel::test::CaseName());

} // namespace
