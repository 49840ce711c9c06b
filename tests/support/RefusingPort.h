#pragma once
// A port on 127.0.0.1 where nothing listens, for a mirror that refuses the connection. Shared by
// the tests and the network benchmark; header-only, so the benchmark links no test library.
#include <netinet/in.h>
#include <sys/socket.h>

namespace vantel::test {

// Bound but never listening: the kernel refuses connections, and no other program can take the
// port while this socket holds it for the rest of the process.
inline int RefusingPort() {
    static const int port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return 1;
        return int(ntohs(address.sin_port));
    }();
    return port;
}

} // namespace vantel::test
