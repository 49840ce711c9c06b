#include "launcher/ConfigFetch.h"

#include "config/GameDataFolder.h"
#include "config/LauncherState.h"
#include "config/RemoteConfig.h"
#include "config/SizeLimits.h"
#include "net/HttpDownload.h"
#include "platform/FileContents.h"
#include "platform/SingleInstance.h"
#include "update/UpdateSignature.h"

#include <QDateTime>
#include <QFile>

namespace vantel {

namespace {

bool AllWebAddressesSet(const RemoteConfigValues& config) {
    for (const auto field : kWebAddressFields) {
        if ((config.*field).isEmpty())
            return false;
    }
    return true;
}

bool Raised(const std::atomic<int>* cancel) {
    return cancel && cancel->load() != 0;
}

} // namespace

void TakeDownloadedAddresses(const RemoteConfigValues& fetched, RemoteConfigValues& config) {
    for (const auto field : kWebAddressFields)
        config.*field = fetched.*field;
}

ConfigFetchOutcome FetchConfiguration(RemoteConfigValues& config, SingleInstanceLock& lock,
                                      std::span<const UpdateKey> keys, std::optional<int64_t> now,
                                      const std::atomic<int>* cancel) {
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
    const QString statePath = *folder + QString::fromUtf16(kLauncherStateFileName);
    const std::optional<uint64_t> highest = HighestAcceptedSerial(ReadLauncherState(statePath));
    for (const auto mirror : kMirrorFields) {
        const QString base = config.*mirror;
        const bool downloaded =
            DownloadToFile(base + QStringLiteral("vantel_cfg.xml"), localCopy, cancel);
        if (Raised(cancel)) {
            QFile::remove(localCopy);
            outcome.kind = ConfigFetchOutcome::Kind::Cancelled;
            return outcome;
        }
        if (!downloaded)
            continue;
        // Anything short of a signed, readable, current document is no better than a mirror
        // that did not answer (an error page sent with 200, a cut body, a replayed older
        // release, a document changed on the way): the next mirror may do better. Nothing of
        // it is used, and nothing may read it later.
        const auto document = ReadFileCapped(localCopy, kMaxDownloadedConfigBytes);
        const auto signature =
            document ? DownloadToMemory(base + QString::fromUtf16(kConfigSignatureName),
                                        kSignatureBytes, cancel)
                     : std::nullopt;
        // The bytes checked are the bytes read: the copy is not read again by path.
        RemoteConfigValues candidate = config;
        QString offered;
        std::optional<VantelRelease> release;
        if (!signature || !VerifyDetachedSignature(*document, *signature, keys) ||
            ReadDownloadedConfigDocument(*document, candidate, offered, &release) ==
                DownloadedConfigResult::Unreadable ||
            JudgeRelease(release, highest, now.value_or(QDateTime::currentSecsSinceEpoch())) !=
                ReleaseVerdict::Accepted) {
            QFile::remove(localCopy);
            if (Raised(cancel)) {
                outcome.kind = ConfigFetchOutcome::Kind::Cancelled;
                return outcome;
            }
            continue;
        }
        if (release) {
            LauncherState state = ReadLauncherState(statePath);
            RaiseHighestAcceptedSerial(state, release->serial);
            // Best effort: a serial not remembered only lets an older document back in until
            // the next write succeeds.
            (void)WriteLauncherState(statePath, state);
        }
        config = candidate;
        outcome.offeredVersion = offered;
        outcome.release = release;
        if (AllWebAddressesSet(config))
            QFile::remove(localCopy);
        outcome.kind = ConfigFetchOutcome::Kind::Fetched;
        outcome.chosenPathDir = base;
        return outcome;
    }
    return outcome;
}

} // namespace vantel
