#pragma once
// The self-update from the offer to the new build running: whether an offer is taken now, its
// download on a worker, the swap, the hand-over to the new build, the way back when it does not
// come up, and the record of every failure, so that an offer that failed waits out its
// back-off. The launcher's windows only show what happens: they implement SelfUpdateHost.
#include "config/ErrorCodes.h"
#include "config/LauncherState.h"
#include "config/VantelRelease.h"
#include "platform/PinnedFile.h"
#include "update/ExecutableSwap.h"
#include "update/SelfUpdateWorker.h"

#include <functional>
#include <memory>
#include <optional>
#include <QObject>
#include <QString>

namespace vantel {

// What a signed configuration offers: the version, the mirror it came from (the new launcher
// is fetched from there), and the file the signed document binds the offer to.
struct UpdateOffer {
    QString version;
    QString mirrorBase; // ends with "/"
    VantelRelease release;
};

// Where the self-update works.
struct SelfUpdatePlace {
    QString running;   // the running executable
    QString stateFile; // the launcher's state file; empty: nothing is remembered
    QString gameName;  // chooses the downloader's agent
};

// What the self-update asks of the launcher's windows, always on the thread that owns it.
class SelfUpdateHost {
public:
    virtual ~SelfUpdateHost() = default;
    // A numbered error box over the launcher (never asked while the player is in the game).
    virtual void showUpdateError(ErrorCode code) = 0;
    // The verified launcher is ready to be swapped in (the launcher answers with install()).
    virtual void updateDownloaded() = 0;
    // The update goes no further in this run: its progress leaves the screen.
    virtual void updateStopped() = 0;
    // The new build starts: the launcher lets go of its instance lock and leaves the screen.
    virtual void leaveForNewBuild() = 0;
    // The launcher's work is over: it closes.
    virtual void closeLauncher() = 0;
    // The player has been handed over to the game: nothing may open over it or end it.
    virtual bool playerInGame() const = 0;
};

// The steps of a self-update in order, for an observer (the update step probe stops at them).
enum class SelfUpdateStep { Downloading, Verified, KeptOld, Replaced, Restarting, Started };

// What follows the end of a download.
struct DownloadEndDecision {
    enum class Next {
        Install,     // the verified launcher is swapped in now
        WaitForExit, // it waits for the end of this run (the player is in the game)
        Stop,        // the update goes no further in this run; its progress goes
        Nothing,     // cancelled: the launcher is closing
    } next = Next::Nothing;
    std::optional<UpdateFailureKind> record; // remembered for the back-off
    std::optional<ErrorCode> tell;           // the box; never over the game
};

[[nodiscard]] DownloadEndDecision DecideDownloadEnd(UpdateDownloadResult result,
                                                    bool playerInGame);

enum class UpdateGate {
    Open,          // the offer is downloaded now
    BackingOff,    // it failed lately and waits out its back-off
    FolderRefused, // the install folder cannot take the new file (told once per back-off)
};

class SelfUpdate : public QObject {
    Q_OBJECT
public:
    SelfUpdate(SelfUpdatePlace place, SelfUpdateHost& host, QObject* parent = nullptr);
    ~SelfUpdate() override;

    // The start-up sequence's self-update branch: the offer waits out a back-off, a folder that
    // cannot take the file is told once (InstallFolder), otherwise the download starts
    // (NoUpdateSession and NoUpdateThread when it cannot). Returns whether the download started.
    bool begin(const UpdateOffer& offer);

    // The download's share received, 0 to 100, and whether it runs.
    int percent() const;
    bool isDownloading() const;
    // A verified launcher is held, ready to be swapped in.
    bool hasVerifiedUpdate() const { return m_verified.isOpen(); }

    // Swaps the verified launcher in and hands over to it; without one, UpdateNotDownloaded. The
    // new build is on probation until its health point. When it does not come up while this
    // build waits, this build goes back under its name and starts again.
    void install();

    // The launcher is closing: a download under way stops (its bytes stay for the next start),
    // and a verified launcher held meanwhile (the player was in the game) is swapped in now,
    // on probation, to be started by the player's next start.
    void finishAtExit();

    // For tests and probes; set before begin().
    void setStepObserver(std::function<void(SelfUpdateStep)> observer);

private:
    [[nodiscard]] UpdateGate openGate(const QString& offered);
    void downloadEnded(UpdateDownloadResult result, PinnedFile verified);
    void handOver(WatchedProgram& newBuild, const SwapPaths& paths);
    [[nodiscard]] SwapPaths paths() const;
    void forgetProbation();
    void recordFailure(UpdateFailureKind kind);
    void reach(SelfUpdateStep step);

    SelfUpdatePlace m_place;
    SelfUpdateHost& m_host;
    QString m_offered;
    VantelRelease m_release;
    SelfUpdateWorker m_worker;
    PinnedFile m_verified;
    std::function<void(SelfUpdateStep)> m_observer;
};

} // namespace vantel
