#include "update/SelfUpdateWorker.h"

#include "update/PartialDownload.h"
#include "update/ReleaseIdentity.h"
#include "update/UpdateTransfer.h"

#include <memory>
#include <QMetaObject>
#include <system_error>

namespace vantel {

namespace {

struct WorkerResult {
    UpdateDownloadResult result = UpdateDownloadResult::Failed;
    PinnedFile verified;
};

} // namespace

SelfUpdateWorker::SelfUpdateWorker(QObject* parent) : QObject(parent) {}

SelfUpdateWorker::~SelfUpdateWorker() {
    cancel();
    if (m_thread.joinable())
        m_thread.join();
    // A result posted before the cancel is dropped with this object's pending events.
}

void SelfUpdateWorker::cancel() {
    m_cancel.store(1);
    m_inFlight = false;
}

void SelfUpdateWorker::OnTransferProgress(uint64_t total, uint64_t received, void* context) {
    auto* worker = static_cast<SelfUpdateWorker*>(context);
    worker->m_percent.store(UpdatePercent(received, total));
    if (worker->m_observer)
        worker->m_observer(total, received);
}

SelfUpdateWorker::StartResult SelfUpdateWorker::start(const Download& download, Done done) {
    if (m_thread.joinable() || m_cancel.load())
        return StartResult::NoThread; // one download per worker
    TransferProgress progress;
    if (!OpenUpdateSession(progress, download.gameName))
        return StartResult::NoSession;
    progress.onProgress = &SelfUpdateWorker::OnTransferProgress;
    progress.cancel = &m_cancel;
    m_inFlight = true;
    m_downloading = true;
    try {
        m_thread = std::thread([this, download, progress, done = std::move(done)]() mutable {
            auto outcome = std::make_shared<WorkerResult>();
            // The download goes straight beside the running executable: the verified file is
            // the one renamed into place, and no copy is ever read back from a folder others
            // may write to. Its name follows the release, so a download cut off earlier goes
            // on where it stopped.
            // A document whose version differs from the build it offers would otherwise bring
            // the same file again at every start.
            if (IsReleaseFile(download.running, download.release)) {
                outcome->result = UpdateDownloadResult::AlreadyRunning;
            } else if (const auto target =
                           PrepareReleaseDownload(download.running, download.release.sha256)) {
                outcome->result = DownloadSignedUpdate(this, progress, download.mirrorBase, *target,
                                                       download.release, outcome->verified);
            }
            m_downloading = false;
            if (m_cancel.load())
                return;
            // The object is alive here: its destructor waits for this thread. Once it is gone,
            // a call still queued for it is discarded with it.
            QMetaObject::invokeMethod(
                this,
                [this, outcome, done = std::move(done)] {
                    if (m_thread.joinable())
                        m_thread.join(); // the thread has nothing left to do
                    if (!m_inFlight)
                        return; // cancelled after the result was on its way
                    m_inFlight = false;
                    done(outcome->result, std::move(outcome->verified));
                },
                Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        m_inFlight = false;
        m_downloading = false;
        return StartResult::NoThread;
    }
    return StartResult::Started;
}

} // namespace vantel
