#include "NetTestSupport.h"

#include "update/UpdatePublicKey.h"

#include <algorithm>
#include <netinet/in.h>
#include <QFile>
#include <QRandomGenerator>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vantel::test {

using namespace std::chrono_literals;

NetworkLimits FastLimits() {
    NetworkLimits limits;
    limits.connect = 500ms;
    limits.minRateTime = 1s;
    limits.updateMinRateTime = 1s;
    limits.downloadTotal = 5s;
    limits.updateAttemptTotal = 5s;
    limits.backoffFirst = 5ms;
    limits.backoffCap = 20ms;
    return limits;
}

QByteArray Payload(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

int RefusingPort() {
    // Bound but never listening: the kernel refuses connections, and no other test can take
    // the port while this socket holds it for the rest of the run.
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

ServerFault Fault(const std::function<void(ServerFault&)>& set) {
    ServerFault fault;
    set(fault);
    return fault;
}

std::string PathOf(const RecordedRequest& request) {
    return request.target.substr(0, request.target.find('?'));
}

void NetworkTest::SetUp() {
    // The servers are local: a proxy of the machine running the tests must not come between.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY"})
        qunsetenv(name);
    SetNetworkLimitsForTesting(FastLimits());
    ASSERT_TRUE(m_site.isValid());
    server.mount("/", site().toStdString());
    ASSERT_TRUE(server.start());
}

void NetworkTest::TearDown() {
    server.stop();
    SetNetworkLimitsForTesting(NetworkLimits{});
}

QString NetworkTest::url(const QString& path) const {
    return QString::fromStdString(server.baseUrl()) + path;
}

void NetworkTest::publish(const QString& path, const QByteArray& bytes) const {
    ASSERT_TRUE(WriteFile(site() + path, bytes));
}

UpdateSigner::UpdateSigner() {
    if (sodium_init() < 0)
        return;
    const QByteArray buildDir = qgetenv("VANTEL_BUILD_DIR");
    QFile file(QString::fromLocal8Bit(buildDir) + QStringLiteral("/update-key/update.key"));
    if (buildDir.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray hex = file.readLine().trimmed();
    std::array<unsigned char, 64> secret{};
    size_t length = 0;
    if (sodium_hex2bin(secret.data(), secret.size(), hex.constData(), size_t(hex.size()), nullptr,
                       &length, nullptr) != 0 ||
        length != secret.size())
        return;
    // Only the key pair the launcher was built with is of use.
    std::array<unsigned char, 32> publicKey{};
    crypto_sign_ed25519_sk_to_pk(publicKey.data(), secret.data());
    if (std::ranges::find(kUpdatePublicKeys, publicKey) != kUpdatePublicKeys.end())
        m_secret = secret;
}

QByteArray UpdateSigner::sign(const QByteArray& data) const {
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<unsigned long long>(data.size()), m_secret->data());
    return signature;
}

} // namespace vantel::test
