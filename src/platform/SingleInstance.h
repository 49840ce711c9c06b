#pragma once
// One launcher per game: a lock file named like the launcher's instance name.
#include <memory>
#include <QString>

class QLockFile;

namespace vantel {

class SingleInstanceLock {
public:
    // name: the instance name ("C15D0001-..._" + game name). The lock lives in the player's
    // private folder (PlayerPrivateFolder); without one there is no lock and acquire succeeds.
    explicit SingleInstanceLock(const QString& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Takes the lock, waiting at most waitMs for a holder to let go. A lock left by a process
    // that died is taken over. Returns false when another live launcher holds it.
    [[nodiscard]] bool acquire(int waitMs = 0);
    bool isHeld() const;
    // Lets go of the lock (an updating launcher hands it to the new build).
    void release();
    QString filePath() const { return m_path; } // empty without a private folder

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// The instance name of the launcher for one game.
QString SingleInstanceName(const QString& gameName);

} // namespace vantel
