#include "update/SelfUpdate.h"

#include "platform/Process.h"
#include "platform/StartupHandOver.h"
#include "update/UpdateRetry.h"

#include <QDir>
#include <QFileInfo>

namespace vantel {

SelfUpdate::SelfUpdate(SelfUpdatePlace place, SelfUpdateHost& host, QObject* parent)
    : QObject(parent), m_place(std::move(place)), m_host(host) {}

SelfUpdate::~SelfUpdate() = default;

void SelfUpdate::setStepObserver(std::function<void(SelfUpdateStep)> observer) {
    m_observer = std::move(observer);
}

void SelfUpdate::reach(SelfUpdateStep step) {
    if (m_observer)
        m_observer(step);
}

int SelfUpdate::percent() const {
    return m_worker.percent();
}

bool SelfUpdate::isDownloading() const {
    return m_worker.isDownloading();
}

void SelfUpdate::cancel() {
    m_worker.cancel();
}

UpdateGate SelfUpdate::openGate(const QString& offered) {
    if (!m_place.stateFile.isEmpty() && !UpdateAllowedNow(m_place.stateFile, offered))
        return UpdateGate::BackingOff;
    // A folder that cannot take the new file would fail every download.
    if (!InstallFolderAcceptsUpdate(m_place.running))
        return UpdateGate::FolderRefused;
    return UpdateGate::Open;
}

void SelfUpdate::recordFailure(UpdateFailureKind kind) {
    if (m_place.stateFile.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_place.stateFile).path());
    RecordFailedUpdate(m_place.stateFile, m_offered, kind);
}

bool SelfUpdate::begin(const UpdateOffer& offer) {
    m_offered = offer.version;
    switch (openGate(offer.version)) {
    case UpdateGate::BackingOff:
        return false; // the launcher starts normally
    case UpdateGate::FolderRefused:
        // Said once per back-off; the launcher goes on with this build.
        recordFailure(UpdateFailureKind::Folder);
        m_host.showUpdateError(ErrorCode::InstallFolder);
        return false;
    case UpdateGate::Open:
        break;
    }
    if (m_observer) {
        m_worker.setProgressObserver([this](uint64_t total, uint64_t received) {
            if (received < total)
                reach(SelfUpdateStep::Downloading);
        });
    }
    const auto started =
        m_worker.start({m_place.running, offer.mirrorBase, offer.release, m_place.gameName},
                       [this](UpdateDownloadResult result, PinnedFile verified) {
                           downloadEnded(result, std::move(verified));
                       });
    switch (started) {
    case SelfUpdateWorker::StartResult::Started:
        return true;
    case SelfUpdateWorker::StartResult::NoSession:
        m_host.showUpdateError(ErrorCode::NoUpdateSession);
        return false;
    case SelfUpdateWorker::StartResult::NoThread:
        m_host.showUpdateError(ErrorCode::NoUpdateThread);
        return false;
    }
    return false;
}

void SelfUpdate::downloadEnded(UpdateDownloadResult result, PinnedFile verified) {
    switch (result) {
    case UpdateDownloadResult::Complete:
        m_verified = std::move(verified);
        reach(SelfUpdateStep::Verified);
        m_host.updateDownloaded();
        break;
    case UpdateDownloadResult::BadSignature:
        // Remembered, so that the next starts wait out the back-off instead of fetching the
        // same file again.
        recordFailure(UpdateFailureKind::Signature);
        m_host.showUpdateError(ErrorCode::BadSignature);
        break;
    case UpdateDownloadResult::Failed:
    case UpdateDownloadResult::SignatureUnavailable:
    case UpdateDownloadResult::Cancelled:
        // What arrived stays for the next start to resume while the same release is offered.
        break;
    }
}

void SelfUpdate::install() {
    if (!m_verified.isOpen()) {
        m_host.showUpdateError(ErrorCode::UpdateNotDownloaded);
        return;
    }
    const SwapPaths paths{m_place.running, OldExecutablePath(m_place.running)};
    WatchedProgram newBuild;
    const SwapResult result = SwapExecutable(
        m_verified, paths, newBuild, [this](ErrorCode code) { m_host.showUpdateError(code); },
        [this](SwapStep step) {
            switch (step) {
            case SwapStep::KeptOld:
                reach(SelfUpdateStep::KeptOld);
                break;
            case SwapStep::Replaced:
                reach(SelfUpdateStep::Replaced);
                break;
            case SwapStep::Restarting:
                reach(SelfUpdateStep::Restarting);
                break;
            }
        });
    m_verified = PinnedFile();
    if (result != SwapResult::Started) {
        recordFailure(UpdateFailureKind::Swap);
        // While a launcher is on disk under its name, the player keeps this one open rather
        // than losing it to a restart that cannot happen.
        if (!QFileInfo::exists(paths.running))
            m_host.closeLauncher();
        return;
    }
    reach(SelfUpdateStep::Started);
    handOver(newBuild, paths);
    m_host.closeLauncher();
}

void SelfUpdate::handOver(WatchedProgram& newBuild, const SwapPaths& paths) {
    // The new build needs the instance lock, and the player sees one launcher at a time.
    m_host.leaveForNewBuild();
    const StartupOutcome outcome = newBuild.waitForConfirmation(kNewBuildConfirmBound);
    if (outcome == StartupOutcome::Confirmed)
        return;
    // The new build did not come up: this build goes back under its name and starts again,
    // and the offer waits out its back-off.
    if (outcome == StartupOutcome::TimedOut)
        newBuild.stop();
    recordFailure(UpdateFailureKind::Rollback);
    // Best effort: a build that cannot be started again is back under its name, and the
    // player's next start runs it.
    if (RestoreOldExecutable(paths))
        (void)StartProgram(paths.running);
}

} // namespace vantel
