#include "launcher/ConfigFetch.h"

#include "config/GameDataFolder.h"
#include "config/RemoteConfig.h"
#include "platform/SingleInstance.h"
#include "update/HttpDownload.h"

#include <QFile>

namespace vantel {

namespace {

bool AllWebAddressesSet(const RemoteConfigValues& config) {
    for (const QString* address : {&config.OfficeNet, &config.PayCenter, &config.CustomSystem,
                                   &config.GameForum, &config.GuestReg, &config.VantelMain}) {
        if (address->isEmpty())
            return false;
    }
    return true;
}

} // namespace

ConfigFetchOutcome FetchConfiguration(RemoteConfigValues& config, SingleInstanceLock& lock) {
    ConfigFetchOutcome outcome;
    if (!lock.acquire()) {
        outcome.kind = ConfigFetchOutcome::Kind::SecondInstance;
        return outcome;
    }
    // Without the Documents folder there is nowhere to put the document: the launcher goes on
    // with its built-in configuration, as after a failed fetch.
    const auto folder = GameDataFolder(config);
    if (!folder)
        return outcome;

    const QString localCopy = *folder + QStringLiteral("update_cfg.ini");
    const QString mirrors[] = {config.CDNPathDir, config.CurServerPathDir, config.Server1PathDir};
    for (const QString& base : mirrors) {
        if (!DownloadToFile(base + QStringLiteral("vantel_cfg.xml"), localCopy))
            continue;
        if (QFile::exists(localCopy)) {
            // A page that is not the document (an error page sent with 200, a cut or oversized
            // body) would otherwise end the fetch with nothing read: the next mirror may do
            // better.
            QString offered;
            if (ReadDownloadedConfig(localCopy, config, offered) ==
                DownloadedConfigResult::Unreadable) {
                // Nothing of it was used, and nothing may read it later.
                QFile::remove(localCopy);
                continue;
            }
            outcome.offeredVersion = offered;
            if (AllWebAddressesSet(config))
                QFile::remove(localCopy);
        }
        outcome.kind = ConfigFetchOutcome::Kind::Fetched;
        outcome.chosenPathDir = base;
        return outcome;
    }
    return outcome;
}

} // namespace vantel
