#include "launcher/ConfigFetch.h"

#include "config/GameDataFolder.h"
#include "config/LauncherState.h"
#include "config/RemoteConfig.h"
#include "config/SizeLimits.h"
#include "launcher/MirrorHedge.h"
#include "net/HttpDownload.h"
#include "net/NetworkLimits.h"
#include "platform/FileContents.h"
#include "platform/SingleInstance.h"
#include "update/UpdateSignature.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <QDateTime>
#include <QFile>
#include <thread>

namespace vantel {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often the fetch looks at the caller's cancel flag while its mirrors are asked.
constexpr milliseconds kCancelPoll{50};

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

// What one mirror delivered: a document that is signed, readable and current, with what it sets.
struct MirrorDocument {
    QByteArray bytes;
    RemoteConfigValues values;
    QString offeredVersion;
    std::optional<VantelRelease> release;
};

// Asks the mirror at base for the document and its signature. Anything short of a signed,
// readable, current document is no better than a mirror that did not answer (an error page
// sent with 200, a cut body, a replayed older release, a document changed on the way): nothing
// of it is used. The bytes checked are the bytes read; nothing touches the disk.
std::optional<MirrorDocument> AskMirror(const QString& base, const RemoteConfigValues& config,
                                        std::span<const UpdateKey> keys,
                                        std::optional<uint64_t> lowestSerial, int64_t now,
                                        const std::atomic<int>* stop) {
    auto document = DownloadToMemory(base + QStringLiteral("vantel_cfg.xml"),
                                     kMaxDownloadedConfigBytes, stop);
    if (!document)
        return std::nullopt;
    const auto signature =
        DownloadToMemory(base + QString::fromUtf16(kConfigSignatureName), kSignatureBytes, stop);
    if (!signature || !VerifyDetachedSignature(*document, *signature, keys))
        return std::nullopt;
    MirrorDocument delivered;
    delivered.bytes = std::move(*document);
    delivered.values = config;
    if (ReadDownloadedConfigDocument(delivered.bytes, delivered.values, delivered.offeredVersion,
                                     &delivered.release) == DownloadedConfigResult::Unreadable ||
        JudgeRelease(delivered.release, lowestSerial, now) != ReleaseVerdict::Accepted)
        return std::nullopt;
    return delivered;
}

// The mirrors asked at once, each on a thread of its own, and what each came back with.
class MirrorRace {
public:
    static constexpr size_t kMirrors = std::size(kMirrorFields);

    ~MirrorRace() {
        stopAll();
        for (std::thread& thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

    // Starts asking mirror index; the result is kept under its index.
    template <typename Ask> void ask(size_t index, milliseconds now, Ask ask) {
        {
            const std::lock_guard lock(m_mutex);
            m_slots[index] = {MirrorAsk::Asking, now};
        }
        m_threads[index] = std::thread([this, index, ask = std::move(ask)] {
            auto document = ask(&m_stop[index]);
            const std::lock_guard lock(m_mutex);
            m_slots[index].state = document ? MirrorAsk::Delivered : MirrorAsk::Failed;
            m_documents[index] = std::move(document);
            m_changed.notify_all();
        });
    }

    std::array<MirrorSlot, kMirrors> states() {
        const std::lock_guard lock(m_mutex);
        return m_slots;
    }

    // Waits until a mirror's state differs from seen, or until the deadline.
    void waitUntil(Clock::time_point deadline, const std::array<MirrorSlot, kMirrors>& seen) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_until(lock, deadline, [&] {
            for (size_t i = 0; i < kMirrors; ++i) {
                if (m_slots[i].state != seen[i].state)
                    return true;
            }
            return false;
        });
    }

    // The document of a mirror that delivered; the others are told to stop.
    MirrorDocument take(size_t index) {
        stopAll();
        const std::lock_guard lock(m_mutex);
        return std::move(*m_documents[index]);
    }

    void stopAll() {
        for (auto& stop : m_stop)
            stop.store(1);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<MirrorSlot, kMirrors> m_slots{};
    std::array<std::optional<MirrorDocument>, kMirrors> m_documents{};
    std::array<std::atomic<int>, kMirrors> m_stop{};
    std::array<std::thread, kMirrors> m_threads{};
};

} // namespace

void TakeDownloadedAddresses(const RemoteConfigValues& fetched, RemoteConfigValues& config) {
    for (const auto field : kWebAddressFields)
        config.*field = fetched.*field;
}

ConfigFetchOutcome FetchConfiguration(RemoteConfigValues& config, SingleInstanceLock& lock,
                                      const ConfigTrust& trust, const std::atomic<int>* cancel) {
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

    const QString statePath = *folder + QString::fromUtf16(kLauncherStateFileName);
    // The build's own floor holds even when the state file is new or was wiped.
    std::optional<uint64_t> lowest = HighestAcceptedSerial(ReadLauncherState(statePath));
    if (trust.lowestSerial)
        lowest = std::max(lowest.value_or(0), *trust.lowestSerial);
    const int64_t now = trust.now.value_or(QDateTime::currentSecsSinceEpoch());
    const milliseconds hedgeAfter = CurrentNetworkLimits().hedgeAfter;

    const auto began = Clock::now();
    auto elapsed = [&] { return std::chrono::duration_cast<milliseconds>(Clock::now() - began); };
    std::optional<MirrorDocument> taken;
    QString takenBase;
    {
        MirrorRace race;
        for (;;) {
            if (Raised(cancel)) {
                outcome.kind = ConfigFetchOutcome::Kind::Cancelled;
                return outcome;
            }
            const auto seen = race.states();
            const HedgeStep step = NextHedgeStep(seen, elapsed(), hedgeAfter);
            if (step.winner) {
                taken = race.take(size_t(*step.winner));
                takenBase = config.*kMirrorFields[size_t(*step.winner)];
                break;
            }
            if (step.givenUp)
                return outcome;
            if (step.ask) {
                const QString base = config.*kMirrorFields[size_t(*step.ask)];
                race.ask(size_t(*step.ask), elapsed(),
                         [base, &config, &trust, lowest, now](const std::atomic<int>* stop) {
                             return AskMirror(base, config, trust.keys, lowest, now, stop);
                         });
                continue;
            }
            auto deadline = Clock::now() + kCancelPoll;
            if (step.lookAgainAt)
                deadline = std::min(deadline, began + *step.lookAgainAt);
            race.waitUntil(deadline, seen);
        }
        // Leaving the block waits for the mirrors still asked; each ends at its next poll.
    }
    if (Raised(cancel)) {
        outcome.kind = ConfigFetchOutcome::Kind::Cancelled;
        return outcome;
    }
    if (taken->release) {
        LauncherState state = ReadLauncherState(statePath);
        RaiseHighestAcceptedSerial(state, taken->release->serial);
        // Best effort: a serial not remembered only lets an older document back in until the
        // next write succeeds.
        (void)WriteLauncherState(statePath, state);
    }
    config = std::move(taken->values);
    // A copy of a document that leaves an address empty is kept beside the game's data, as the
    // record of what the mirror said; a complete one has done its work.
    const QString localCopy = *folder + QStringLiteral("update_cfg.ini");
    if (AllWebAddressesSet(config)) {
        QFile::remove(localCopy);
    } else {
        EnsureFolders(*folder);
        (void)ReplaceFile(localCopy, taken->bytes); // best effort: nothing reads it back
    }
    outcome.kind = ConfigFetchOutcome::Kind::Fetched;
    outcome.offeredVersion = taken->offeredVersion;
    outcome.release = taken->release;
    outcome.chosenPathDir = takenBase;
    return outcome;
}

} // namespace vantel
