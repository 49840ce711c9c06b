#pragma once
// Shared parts of the network tests: a temporary HOME, a real demo server on 127.0.0.1 serving
// a temporary site folder, short network limits, and signing with the build's update key.
#include "DemoServer.h"
#include "TempHome.h"
#include "net/NetworkLimits.h"

#include <array>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vantel::test {

// Shows a table row by its name when a case fails (bring it in with a using-declaration).
template <class Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// Limits short enough that every stalled or failing case ends within a second or two.
NetworkLimits FastLimits();

// size pseudo-random bytes, the same for the same seed.
QByteArray Payload(qsizetype size, quint32 seed = 1);

// A port on 127.0.0.1 where nothing listens: connections to it are refused.
int RefusingPort();

// A fault set up by a lambda: Fault([](auto& f) { f.status = 404; }).
ServerFault Fault(const std::function<void(ServerFault&)>& set);

// The path part of a recorded request target.
std::string PathOf(const RecordedRequest& request);

// A test with its own HOME and a started demo server whose "/" serves site().
class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString site() const { return m_site.path(); }
    QString url(const QString& path) const;
    // Writes bytes at path under the site folder.
    void publish(const QString& path, const QByteArray& bytes) const;

    TempHome home;
    DemoServer server;

private:
    QTemporaryDir m_site;
};

// Signs with the secret half of the build's demo update key, the key the launcher verifies
// with. Unavailable when the build was given a publisher's public key instead.
class UpdateSigner {
public:
    UpdateSigner();
    bool available() const { return m_secret.has_value(); }
    QByteArray sign(const QByteArray& data) const;

private:
    std::optional<std::array<unsigned char, 64>> m_secret;
};

} // namespace vantel::test
