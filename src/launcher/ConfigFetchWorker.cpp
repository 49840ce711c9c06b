#include "launcher/ConfigFetchWorker.h"

#include "platform/SingleInstance.h"

#include <chrono>
#include <memory>
#include <QMetaObject>

namespace vantel {

namespace {

// A launcher restarted by an update waits for the old one to let go of the lock in short
// slices, so that a cancel is seen soon.
constexpr int kLockSliceMs = 100;

void WaitForLock(SingleInstanceLock& lock, int waitMs, const std::atomic<int>& cancel) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!cancel.load() && !lock.acquire(kLockSliceMs) &&
           std::chrono::steady_clock::now() < until) {
    }
}

struct FetchResult {
    ConfigFetchOutcome outcome;
    RemoteConfigValues fetched;
};

} // namespace

ConfigFetchWorker::ConfigFetchWorker(QObject* parent) : QObject(parent) {}

ConfigFetchWorker::~ConfigFetchWorker() {
    cancel();
    if (m_thread.joinable())
        m_thread.join();
    // A result posted before the cancel is dropped with this object's pending events.
}

void ConfigFetchWorker::cancel() {
    m_cancel.store(1);
    m_inFlight = false;
}

void ConfigFetchWorker::start(const RemoteConfigValues& config, SingleInstanceLock& lock,
                              int lockWaitMs, Done done) {
    if (m_thread.joinable() || m_cancel.load())
        return; // one fetch per worker
    m_inFlight = true;
    m_thread = std::thread([this, config, &lock, lockWaitMs, done = std::move(done)]() mutable {
        auto result = std::make_shared<FetchResult>();
        result->fetched = std::move(config);
        if (lockWaitMs > 0)
            WaitForLock(lock, lockWaitMs, m_cancel);
        result->outcome =
            FetchConfiguration(result->fetched, lock, ConfigTrust{}, &m_cancel);
        if (m_cancel.load())
            return;
        // The object is alive here: its destructor waits for this thread. Once it is gone, a
        // call still queued for it is discarded with it.
        QMetaObject::invokeMethod(
            this,
            [this, result, done = std::move(done)] {
                if (m_thread.joinable())
                    m_thread.join(); // the thread has nothing left to do
                if (!m_inFlight)
                    return; // cancelled after the result was on its way
                m_inFlight = false;
                done(result->outcome, result->fetched);
            },
            Qt::QueuedConnection);
    });
}

} // namespace vantel
