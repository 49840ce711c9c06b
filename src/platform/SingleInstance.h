#pragma once
// One launcher per user and game, however each launcher was started. The lock is a name in the
// kernel's abstract socket namespace made of the user id and the instance name: no folder or
// variable of the environment goes into it, and the kernel frees it when the holder ends,
// killed or not. A lock file in the player's private folder stands beside it, for when another
// user holds the name first.
#include <memory>
#include <QByteArray>
#include <QString>

class QLockFile;

namespace vantel {

// In builds with the test stand-ins only: a scope mixed into the socket's name, so that test
// runs side by side (and the developer's own launcher) do not take each other for a running
// launcher. A test's temporary home sets it; a release build never reads it.
inline constexpr char kInstanceScopeVariable[] = "VANTEL_TEST_INSTANCE_SCOPE";

class SingleInstanceLock {
public:
    // name: the instance name ("C15D0001-..._" + game name).
    explicit SingleInstanceLock(const QString& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Takes the lock, waiting at most waitMs for a holder to let go. Returns false when another
    // live launcher of this user and game holds it.
    [[nodiscard]] bool acquire(int waitMs = 0);
    bool isHeld() const { return m_held; }
    // Lets go of the lock (an updating launcher hands it to the new build).
    void release();
    // The abstract socket's name, without the leading zero byte.
    QByteArray socketName() const { return m_socketName; }
    // The lock file; empty without a private folder (PlayerPrivateFolder).
    QString filePath() const { return m_path; }

private:
    bool tryAcquire();

    QByteArray m_socketName;
    int m_socket = -1;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

// The instance name of the launcher for one game.
QString SingleInstanceName(const QString& gameName);

} // namespace vantel
