#pragma once
// The network tests' own parts: a temporary HOME, a real demo server on 127.0.0.1 serving a
// temporary site folder, short network limits, payloads and faults.
#include "CaseName.h"
#include "DemoServer.h"
#include "net/NetworkLimits.h"
#include "TempHome.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vantel::test {

// Limits short enough that every stalled or failing case ends within a few seconds: a second
// of too slow a transfer, four seconds of waiting for the first byte. The hedge between
// mirrors keeps its own two seconds.
NetworkLimits FastLimits();

// size pseudo-random bytes, the same for the same seed.
QByteArray Payload(qsizetype size, quint32 seed = 1);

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

} // namespace vantel::test
