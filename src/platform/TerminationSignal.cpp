/*
 * Turns termination signals into a call on the user-interface thread: the handler writes one byte
 * to one end of a socket pair, and a notifier on the other end reads it and runs the callback.
 */
#include "platform/TerminationSignal.h"

#include <csignal>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>

namespace vantel {

namespace {
int s_signalPipe[2] = {-1, -1};

void WriteToPipe(int) {
    const char byte = 1;
    // Only async-signal-safe calls here; the notifier does the work on the UI thread.
    [[maybe_unused]] const ssize_t written = ::write(s_signalPipe[0], &byte, 1);
}
} // namespace

void OnTerminationSignal(std::function<void()> callback) {
    // Once the pair exists, later calls return at once and their callbacks are dropped.
    if (s_signalPipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, s_signalPipe) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(s_signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [callback = std::move(callback)] {
                         char byte;
                         // Reading the byte drains one signal's mark; left unread, the notifier
                         // would keep firing.
                         [[maybe_unused]] const ssize_t got = ::read(s_signalPipe[1], &byte, 1);
                         callback();
                     });
    struct sigaction action = {};
    action.sa_handler = WriteToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace vantel
