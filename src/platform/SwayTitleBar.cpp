#include "platform/SwayTitleBar.h"

#include "platform/SwayTree.h"

#include <cstring>
#include <optional>
#include <poll.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantel {

namespace {

// Sway's IPC (that of i3): "i3-ipc", the payload's length and the message's type as 32-bit
// numbers in the machine's byte order, then the payload; the answer has the same form.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr quint32 kRunCommand = 0;
constexpr quint32 kGetTree = 4;
constexpr std::size_t kHeaderSize = sizeof kMagic + 2 * sizeof(quint32);
// A desktop's tree takes a few kilobytes per window.
constexpr quint32 kLongestAnswer = 16 * 1024 * 1024;
constexpr int kAnswerWithinMs = 2000;
// Sway adds the window to its tree when its first picture arrives, soon after the show.
constexpr int kLookEveryMs = 100;
constexpr int kLookForMs = 10000;
constexpr int kMostCorrections = 3;

class SwaySocket {
public:
    explicit SwaySocket(const QByteArray& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= qsizetype(sizeof address.sun_path))
            return;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 &&
            ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~SwaySocket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SwaySocket(const SwaySocket&) = delete;
    SwaySocket& operator=(const SwaySocket&) = delete;

    // The answer's payload; none when sway did not answer in time or not in its form.
    std::optional<QByteArray> Ask(quint32 type, const QByteArray& payload) {
        const QDeadlineTimer deadline(kAnswerWithinMs);
        QByteArray message(kMagic, sizeof kMagic);
        const quint32 numbers[2] = {quint32(payload.size()), type};
        message.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
        message.append(payload);
        QByteArray header(kHeaderSize, '\0');
        if (m_fd < 0 || !Send(message) || !Receive(header.data(), kHeaderSize, deadline) ||
            std::memcmp(header.constData(), kMagic, sizeof kMagic) != 0)
            return std::nullopt;
        quint32 answer[2];
        std::memcpy(answer, header.constData() + sizeof kMagic, sizeof answer);
        if (answer[0] > kLongestAnswer || answer[1] != type)
            return std::nullopt;
        QByteArray body(static_cast<qsizetype>(answer[0]), '\0');
        if (!Receive(body.data(), body.size(), deadline))
            return std::nullopt;
        return body;
    }

private:
    bool Send(const QByteArray& bytes) {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(m_fd, bytes.constData() + sent,
                                     std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }
    bool Receive(char* into, qsizetype size, const QDeadlineTimer& deadline) {
        for (qsizetype got = 0; got < size;) {
            pollfd readable{m_fd, POLLIN, 0};
            if (::poll(&readable, 1, int(deadline.remainingTime())) <= 0)
                return false;
            const ssize_t n = ::recv(m_fd, into + got, std::size_t(size - got), 0);
            if (n <= 0)
                return false;
            got += n;
        }
        return true;
    }

    int m_fd = -1;
};

// One look into sway's tree; false once there is nothing more to do. corrections counts the
// times a floating window was given its own size back.
bool AskOnce(const QByteArray& socketPath, const QWidget& window, bool maximised, QSize wanted,
             int& corrections) {
    SwaySocket sway(socketPath);
    const std::optional<QByteArray> tree = sway.Ask(kGetTree, {});
    if (!tree)
        return false; // sway does not answer: asking again would not help
    const std::optional<SwayWindow> found =
        FindSwayWindow(*tree, QCoreApplication::applicationPid(), window.windowTitle());
    if (!found)
        return true; // not there yet
    const QByteArray which = "[con_id=" + QByteArray::number(found->containerId) + "] ";
    if (maximised) {
        if (!found->floating)
            (void)sway.Ask(kRunCommand, which + "border none");
        return false;
    }
    if (found->floating && found->size == wanted)
        return false;
    // A window floated while it still takes up its tile's size keeps that size: it is given its
    // own again, centred as the window would place itself, until it has it (a few times at
    // most, so that a player's own resize is not undone).
    if (corrections++ >= kMostCorrections)
        return false;
    (void)sway.Ask(kRunCommand, which + "floating enable, resize set width " +
                                    QByteArray::number(wanted.width()) + " px height " +
                                    QByteArray::number(wanted.height()) +
                                    " px, move position center");
    return true;
}

} // namespace

void KeepSwayTitleBarOff(QWidget* window, bool maximised) {
    const QByteArray socketPath = qgetenv("SWAYSOCK");
    if (!window || socketPath.isEmpty() ||
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // The size the window asked for, before sway's first answer gives it its tile's.
    const QSize wanted = window->size();
    auto* look = new QTimer(window);
    look->setInterval(kLookEveryMs);
    QElapsedTimer since;
    since.start();
    QObject::connect(
        look, &QTimer::timeout, window,
        [window, look, socketPath, maximised, since, wanted, corrections = 0]() mutable {
            if (!window->isVisible() || since.hasExpired(kLookForMs) ||
                !AskOnce(socketPath, *window, maximised, wanted, corrections)) {
                look->stop();
                look->deleteLater();
            }
        });
    look->start();
}

} // namespace vantel
