/*
 * Builds the per-game folder path from the Documents folder and the configuration's game and
 * platform names. When the Documents folder cannot be had, the result is nothing.
 */
#include "config/GameDataFolder.h"

#include "config/RemoteConfig.h"
#include "platform/Folders.h"

namespace vantel {

std::optional<QString> GameDataFolder(const RemoteConfigValues& config) {
    const auto documents = DocumentsFolder();
    if (!documents)
        return std::nullopt;
    return *documents + QStringLiteral("/Pelmo_") + config.GameName + QLatin1Char('/') +
           config.PlatformName + QLatin1Char('/');
}

} // namespace vantel
