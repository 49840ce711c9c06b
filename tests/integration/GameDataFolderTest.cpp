// Where the game's data folder lies: under the player's Documents folder.
#include "config/GameDataFolder.h"

#include "config/RemoteConfig.h"
#include "QtPrinters.h"
#include "TempHome.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

TEST(GameDataFolder, IsUnderDocuments) {
    vantel::test::TempHome home;
    RemoteConfigValues config;
    config.GameName = "tavo";
    config.PlatformName = "sirel";
    EXPECT_EQ(GameDataFolder(config),
              std::optional<QString>(home.documents() + "/Pelmo_tavo/sirel/"));
}

} // namespace
