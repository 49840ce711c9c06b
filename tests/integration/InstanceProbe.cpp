// vantel_instance_probe <game>: a launcher's single-instance lock in a process of its own. It
// prints "held" and keeps the lock until its standard input ends, or prints "busy" and exits
// with 3 when another launcher of the game holds it. A test starts several with different
// environments and ends them as a player's launchers end.
//
// vantel_instance_probe squat <uid> <listen|bind|datagram> <game>: started by root, takes the
// lock's socket name as user <uid> first (a stream socket listening on it, one only bound to
// it, or a datagram socket), prints "squatting" and keeps it until its standard input ends.
#include "platform/SingleInstance.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <QCoreApplication>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void WaitForTheEndOfInput() {
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
}

int Squat(uid_t uid, const QByteArray& kind, const QByteArray& name) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
        return 4;
    const int fd = ::socket(AF_UNIX, kind == "datagram" ? SOCK_DGRAM : SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        (kind == "listen" && ::listen(fd, 1) != 0))
        return 5;
    std::puts("squatting");
    std::fflush(stdout);
    WaitForTheEndOfInput();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "squat") {
        const vantel::SingleInstanceLock lock(
            vantel::SingleInstanceName(QString::fromLocal8Bit(argv[4])));
        return Squat(uid_t(std::atoi(argv[2])), argv[3], lock.socketName());
    }
    if (argc != 2)
        return 2;
    vantel::SingleInstanceLock lock(vantel::SingleInstanceName(QString::fromLocal8Bit(argv[1])));
    if (!lock.acquire()) {
        std::puts("busy");
        return 3;
    }
    std::puts("held");
    std::fflush(stdout);
    WaitForTheEndOfInput();
    lock.release();
    return 0;
}
