#include "update/SelfUpdate.h"

#include "platform/Process.h"
#include "platform/StartupHandOver.h"
#include "update/Probation.h"
#include "update/UpdateRetry.h"

#include <QFileInfo>

namespace vantel {

namespace {

SelfUpdateStep ToSelfUpdateStep(SwapStep step) {
    switch (step) {
    case SwapStep::KeptOld:
        return SelfUpdateStep::KeptOld;
    case SwapStep::Replaced:
        return SelfUpdateStep::Replaced;
    case SwapStep::Restarting:
        break;
    }
    return SelfUpdateStep::Restarting;
}

} // namespace

DownloadEndDecision DecideDownloadEnd(UpdateDownloadResult result, bool playerInGame) {
    using Next = DownloadEndDecision::Next;
    DownloadEndDecision decision;
    switch (result) {
    case UpdateDownloadResult::Complete:
        // A player in the game keeps playing: the file waits for the end of this run.
        decision.next = playerInGame ? Next::WaitForExit : Next::Install;
        return decision;
    case UpdateDownloadResult::AlreadyRunning:
        // The offered file is this very build: there is nothing to do, now or later.
        decision.next = Next::Stop;
        return decision;
    case UpdateDownloadResult::BadSignature:
        decision = {Next::Stop, UpdateFailureKind::Signature, ErrorCode::BadSignature};
        break;
    case UpdateDownloadResult::Failed:
    case UpdateDownloadResult::SignatureUnavailable:
        // What arrived stays for the next start while the same release is offered: to resume,
        // or, complete but unsigned, to fetch only its signature.
        decision = {Next::Stop, UpdateFailureKind::Download, ErrorCode::UpdateNotDownloaded};
        break;
    case UpdateDownloadResult::Cancelled:
        return decision;
    }
    // Remembered, so that the next starts wait out the back-off instead of trying the same
    // offer again; over the game nothing is shown.
    if (playerInGame)
        decision.tell.reset();
    return decision;
}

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
    RecordFailedUpdate(m_place.stateFile, m_offered, kind);
}

bool SelfUpdate::begin(const UpdateOffer& offer) {
    m_offered = offer.version;
    m_release = offer.release;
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
    const DownloadEndDecision decision = DecideDownloadEnd(result, m_host.playerInGame());
    if (decision.record)
        recordFailure(*decision.record);
    switch (decision.next) {
    case DownloadEndDecision::Next::Install:
    case DownloadEndDecision::Next::WaitForExit:
        m_verified = std::move(verified);
        reach(SelfUpdateStep::Verified);
        if (decision.next == DownloadEndDecision::Next::Install)
            m_host.updateDownloaded();
        break;
    case DownloadEndDecision::Next::Stop:
        m_host.updateStopped();
        break;
    case DownloadEndDecision::Next::Nothing:
        break;
    }
    if (decision.tell)
        m_host.showUpdateError(*decision.tell);
}

SwapPaths SelfUpdate::paths() const {
    return {m_place.running, OldExecutablePath(m_place.running)};
}

void SelfUpdate::forgetProbation() {
    if (m_place.stateFile.isEmpty())
        return;
    LauncherState state = ReadLauncherState(m_place.stateFile);
    ClearProbation(state);
    (void)WriteLauncherState(m_place.stateFile, state); // best effort: judged stale at a start
}

void SelfUpdate::install() {
    if (!m_verified.isOpen()) {
        m_host.showUpdateError(ErrorCode::UpdateNotDownloaded);
        return;
    }
    const SwapPaths swap = paths();
    // On probation before the name changes: whatever happens to this process from here on, the
    // new build's own starts can take it back.
    BeginProbation(m_place.stateFile, m_release.sha256, m_offered);
    WatchedProgram newBuild;
    const SwapResult result = SwapExecutable(
        m_verified, swap, newBuild, [this](ErrorCode code) { m_host.showUpdateError(code); },
        [this](SwapStep step) { reach(ToSelfUpdateStep(step)); });
    m_verified = PinnedFile();
    if (result != SwapResult::Started) {
        forgetProbation();
        recordFailure(UpdateFailureKind::Swap);
        // While a launcher is on disk under its name, the player keeps this one open rather
        // than losing it to a restart that cannot happen.
        if (!QFileInfo::exists(swap.running))
            m_host.closeLauncher();
        return;
    }
    reach(SelfUpdateStep::Started);
    handOver(newBuild, swap);
    m_host.closeLauncher();
}

void SelfUpdate::finishAtExit() {
    m_worker.cancel();
    if (!m_verified.isOpen())
        return;
    const SwapPaths swap = paths();
    BeginProbation(m_place.stateFile, m_release.sha256, m_offered);
    // Nobody is left to tell: a failure is only remembered.
    const SwapResult result = InstallExecutable(
        m_verified, swap, [](ErrorCode) {},
        [this](SwapStep step) { reach(ToSelfUpdateStep(step)); });
    m_verified = PinnedFile();
    if (result != SwapResult::Installed) {
        forgetProbation();
        recordFailure(UpdateFailureKind::Swap);
    }
}

void SelfUpdate::handOver(WatchedProgram& newBuild, const SwapPaths& swap) {
    // The new build needs the instance lock, and the player sees one launcher at a time.
    m_host.leaveForNewBuild();
    switch (newBuild.waitForConfirmation(kNewBuildConfirmBound)) {
    case StartupOutcome::Confirmed:
        // At its health point the new build ended its probation itself.
        return;
    case StartupOutcome::TimedOut:
        // Slow, not gone (a login page on a slow line): the new build stays on probation, and
        // its own next start takes it back if it never comes up.
        return;
    case StartupOutcome::Exited:
        break;
    }
    // The new build ended before its health point: this build goes back under its name and
    // starts again, and the offer waits out its back-off.
    forgetProbation();
    recordFailure(UpdateFailureKind::Rollback);
    // Best effort: a build that cannot be started again is back under its name, and the
    // player's next start runs it.
    if (RestoreOldExecutable(swap))
        (void)StartProgram(swap.running);
}

} // namespace vantel
