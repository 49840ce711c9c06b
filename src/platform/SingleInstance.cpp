#include "platform/SingleInstance.h"

#include "platform/PrivateFolder.h"

#include <QDir>
#include <QLockFile>

namespace vantel {

QString SingleInstanceName(const QString& gameName) {
    return QStringLiteral("C15D0001-7BC6-447E-9915-F0A6EB73AF6E_") + gameName;
}

SingleInstanceLock::SingleInstanceLock(const QString& name) {
    // Only in a folder of the player's own: in a shared one another user could hold the lock
    // first and keep every launcher of this player from fetching.
    const auto folder = PlayerPrivateFolder();
    if (!folder)
        return;
    m_path = QDir(*folder).filePath(name + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // A launcher lives for hours; only a dead holder makes the lock stale.
    m_lock->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::acquire(int waitMs) {
    // Without a private folder there is no lock to take: the launcher runs rather than refuse.
    if (!m_lock)
        return true;
    return m_lock->isLocked() || m_lock->tryLock(waitMs);
}

bool SingleInstanceLock::isHeld() const {
    return !m_lock || m_lock->isLocked();
}

void SingleInstanceLock::release() {
    if (m_lock)
        m_lock->unlock();
}

} // namespace vantel
