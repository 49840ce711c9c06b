#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace vantel {

QString SingleInstanceName(const QString& gameName) {
    return QStringLiteral("C15D0001-7BC6-447E-9915-F0A6EB73AF6E_") + gameName;
}

static QString LockFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

SingleInstanceLock::SingleInstanceLock(const QString& name)
    : m_path(QDir(LockFolder()).filePath(name + QStringLiteral(".lock"))),
      m_lock(std::make_unique<QLockFile>(m_path)) {
    // A launcher lives for hours; only a dead holder makes the lock stale.
    m_lock->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::acquire(int waitMs) {
    return m_lock->isLocked() || m_lock->tryLock(waitMs);
}

bool SingleInstanceLock::isHeld() const {
    return m_lock->isLocked();
}

} // namespace vantel
