/*
 * Builds the network tests' shared parts: repeatable payloads, faults set by a lambda, request
 * paths and the NetworkTest fixture. SetUp clears the proxy variables, installs FastLimits and
 * starts the demo server with the temporary site folder mounted at "/", so url() and publish() are
 * only meaningful after it. TearDown stops the server and puts a default NetworkLimits back for
 * whatever runs next.
 */
#include "NetTestSupport.h"

#include <QRandomGenerator>

namespace vantel::test {

using namespace std::chrono_literals;

NetworkLimits FastLimits() {
    NetworkLimits limits;
    limits.connect = 500ms;
    limits.firstByte = 4s;
    limits.hedgeAfter = 1s;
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
    // The same seed gives the same generator sequence, so Payload(n, s) is repeatable;
    // Qt::Uninitialized is enough because every byte is overwritten here.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

ServerFault Fault(const std::function<void(ServerFault&)>& set) {
    ServerFault fault;
    set(fault);
    return fault;
}

std::string PathOf(const RecordedRequest& request) {
    // find returns npos when there is no query, and substr then keeps the whole target: "/a?x=1"
    // gives "/a", and "/a" stays "/a".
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

} // namespace vantel::test
