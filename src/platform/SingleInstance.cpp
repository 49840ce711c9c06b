#include "platform/SingleInstance.h"

#include "platform/PrivateFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace vantel {

namespace {

using Clock = std::chrono::steady_clock;

// Between two looks at a lock another launcher holds.
constexpr auto kRetryPause = std::chrono::milliseconds(20);
// A name bound but not listening is a launcher between its bind and its listen, or one that has
// just closed it; either passes within a few looks. A name that stays so is not a launcher's.
constexpr int kNameLooks = 5;
constexpr auto kNamePause = std::chrono::milliseconds(10);

enum class NameHolder {
    Us,          // this lock took the name
    OurLauncher, // a launcher of this user holds it
    Unknown,     // nothing shows a launcher of this user holds it: the lock file decides
};

struct AbstractAddress {
    sockaddr_un address{};
    socklen_t length = 0;

    explicit AbstractAddress(const QByteArray& name) {
        address.sun_family = AF_UNIX;
        // sun_path[0] stays 0: the name lives in the kernel's abstract namespace, in no folder.
        const size_t size = std::min(size_t(name.size()), sizeof address.sun_path - 1);
        std::memcpy(address.sun_path + 1, name.constData(), size);
        length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size);
    }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};

// The user id and a digest of the instance name: nothing of the environment, so launchers with
// different runtime folders or homes meet at the same name. The digest keeps any game name
// within the address's 107 bytes.
QByteArray SocketName(const QString& instanceName) {
    QByteArray key = instanceName.toUtf8();
#ifdef VANTEL_TEST_DOUBLES
    const QByteArray scope = qgetenv(kInstanceScopeVariable);
    if (!scope.isEmpty())
        key = scope + '\n' + key;
#endif
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    return "vantel-" + QByteArray::number(uint(::geteuid())) + '-' + digest.left(16).toHex();
}

// Binds and listens on the name (into listening), or finds out who holds it. Abstract names belong
// to the network namespace: a launcher in a sandbox with a network of its own has its own, and
// only the lock file stands between it and launchers outside.
//
// The holder never accepts: a launcher that connects learns the holder's user from the connect
// alone (SO_PEERCRED, set by the kernel from the listening socket's maker, so another user
// cannot fake it). Connections left in the queue go with the holder; when others fill the queue,
// later launchers of this user fall back to the lock file.
NameHolder TakeName(const QByteArray& name, int& listening) {
    const AbstractAddress address(name);
    for (int look = 0; look < kNameLooks; ++look) {
        // Close-on-exec: the new build an update starts must not inherit the name it waits for.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return NameHolder::Unknown;
        if (::bind(fd, address.get(), address.length) == 0) {
            if (::listen(fd, SOMAXCONN) == 0) {
                listening = fd;
                return NameHolder::Us;
            }
            ::close(fd);
            return NameHolder::Unknown;
        }
        if (errno != EADDRINUSE) {
            ::close(fd);
            return NameHolder::Unknown;
        }
        const bool connected = ::connect(fd, address.get(), address.length) == 0;
        const int error = errno;
        ucred peer{};
        socklen_t size = sizeof peer;
        const bool known =
            connected && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
        ::close(fd);
        // A name another user holds is not our launcher: it neither keeps this launcher out nor
        // stands in for one of ours.
        if (known)
            return peer.uid == ::geteuid() ? NameHolder::OurLauncher : NameHolder::Unknown;
        if (error != ECONNREFUSED && error != EAGAIN)
            return NameHolder::Unknown;
        std::this_thread::sleep_for(kNamePause);
    }
    return NameHolder::Unknown;
}

} // namespace

QString SingleInstanceName(const QString& gameName) {
    return QStringLiteral("C15D0001-7BC6-447E-9915-F0A6EB73AF6E_") + gameName;
}

SingleInstanceLock::SingleInstanceLock(const QString& name) : m_socketName(SocketName(name)) {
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

SingleInstanceLock::~SingleInstanceLock() {
    release();
}

bool SingleInstanceLock::acquire(int waitMs) {
    if (m_held)
        return true;
    const auto until = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    while (!tryAcquire()) {
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(left, kRetryPause));
    }
    return true;
}

bool SingleInstanceLock::tryAcquire() {
    int listening = -1;
    if (TakeName(m_socketName, listening) == NameHolder::OurLauncher)
        return false;
    // The lock file is the whole lock while the name cannot be had (another user holds it), and
    // it sees a launcher with the same folders that ran without the name. Without a private
    // folder there is no file to take.
    if (m_lock && !m_lock->tryLock(0)) {
        if (listening >= 0)
            ::close(listening);
        return false;
    }
    m_socket = listening;
    m_held = true;
    return true;
}

void SingleInstanceLock::release() {
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    if (m_lock)
        m_lock->unlock();
    m_held = false;
}

} // namespace vantel
