#pragma once
// The download of an offered launcher on a thread of its own, so that the panel paints and
// answers while it runs: the release's file beside the running executable, its signature and
// the checks between them. The result comes back as a queued call on the thread that owns the
// worker; the percentage can be read at any time from any thread.
#include "config/VantelRelease.h"
#include "platform/PinnedFile.h"
#include "update/SignedUpdate.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <QObject>
#include <QString>
#include <thread>

namespace vantel {

class SelfUpdateWorker : public QObject {
    Q_OBJECT
public:
    // verified holds the checked file, open, when result is Complete; it is empty otherwise.
    using Done = std::function<void(UpdateDownloadResult result, PinnedFile verified)>;
    // Called on the worker's thread after every read (total 0: not announced).
    using ProgressObserver = std::function<void(uint64_t total, uint64_t received)>;

    explicit SelfUpdateWorker(QObject* parent = nullptr);
    // Cancels a download under way and waits for its thread; done does not run afterwards.
    ~SelfUpdateWorker() override;

    struct Download {
        QString running;    // the running executable: the download goes beside it
        QString mirrorBase; // ends with "/"; the file is mirrorBase + "vantel"
        VantelRelease release;
        QString gameName; // chooses the downloader's agent
    };

    enum class StartResult {
        Started,
        NoSession, // the network layer cannot be used
        NoThread,  // the thread could not be started
    };
    // Starts the download; done runs on this object's thread once it is over, unless it was
    // cancelled first. One download per worker.
    [[nodiscard]] StartResult start(const Download& download, Done done);

    // Raises the cancel flag: the transfer stops before its next read, and done will not run.
    void cancel();

    // The thread is transferring (it may have ended by itself before being joined).
    bool isDownloading() const { return m_downloading.load(); }
    // The share of the release received, 0 to 100.
    int percent() const { return m_percent.load(); }

    // For tests and probes; set before start().
    void setProgressObserver(ProgressObserver observer) { m_observer = std::move(observer); }

private:
    static void OnTransferProgress(uint64_t total, uint64_t received, void* context);

    std::thread m_thread;
    std::atomic<int> m_cancel{0};
    std::atomic<int> m_percent{0};
    std::atomic<bool> m_downloading{false};
    bool m_inFlight = false;
    ProgressObserver m_observer;
};

} // namespace vantel
