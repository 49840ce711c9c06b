#pragma once
// Who else listens on the benchmark's port.

namespace vantel::bench::startup {

// Sockets listening on the port on any IPv4 address, this benchmark's own included; -1 when
// the kernel's table cannot be read.
int ListenersOn(int port);

} // namespace vantel::bench::startup
