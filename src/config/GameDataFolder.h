#pragma once
// The per-game folder under Documents that holds the settings file, the configuration copy,
// the launcher state and the downloaded launcher.
#include <optional>
#include <QString>

namespace vantel {

struct RemoteConfigValues;

// <Documents>/Pelmo_<GameName>/<PlatformName>/ (with a trailing separator). Nothing when the
// Documents folder cannot be had.
std::optional<QString> GameDataFolder(const RemoteConfigValues& config);

} // namespace vantel
