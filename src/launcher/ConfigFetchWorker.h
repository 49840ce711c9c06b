#pragma once
// The configuration fetch on a thread of its own, so that the panel paints and its buttons
// answer while the mirrors are asked. The fetch works on a copy of the configuration; the
// result comes back as a queued call on the thread that owns the worker, which alone decides
// what to do with it and applies it.
#include "config/RemoteConfig.h"
#include "launcher/ConfigFetch.h"

#include <atomic>
#include <functional>
#include <QObject>
#include <thread>

namespace vantel {

class SingleInstanceLock;

class ConfigFetchWorker : public QObject {
    Q_OBJECT
public:
    using Done =
        std::function<void(const ConfigFetchOutcome& outcome, const RemoteConfigValues& fetched)>;

    explicit ConfigFetchWorker(QObject* parent = nullptr);
    // Cancels a fetch under way and waits for its thread: the download under way ends at its
    // next poll, and nothing of the fetch outlives the worker.
    ~ConfigFetchWorker() override;

    // Starts the fetch with a copy of config. The lock is taken on the fetch's thread, waiting
    // up to lockWaitMs for an old launcher to let go of it; it must outlive the worker. done
    // runs on this object's thread once the fetch is over, unless it was cancelled first.
    void start(const RemoteConfigValues& config, SingleInstanceLock& lock, int lockWaitMs,
               Done done);

    // Raises the cancel flag: done will not run, and the thread ends soon.
    void cancel();

    // Started and its result not yet handed back (nor cancelled).
    bool inFlight() const { return m_inFlight; }

private:
    std::thread m_thread;
    std::atomic<int> m_cancel{0};
    bool m_inFlight = false;
};

} // namespace vantel
