// vantel-bench-network: how the launcher's downloads compare with references measured in the
// same run.
//
// (a) A 64 MiB update over loopback with TransferUpdateFile against `curl -o` from the same
//     demo server: wall and CPU time of the client, throughput and their ratio (goal: >= 0.9).
// (b) The time until FetchConfiguration holds the document from the second mirror when the
//     first refuses the connection (goal: < 50 ms), never answers or trickles one byte every
//     2 s (goal: the hedging delay, <= 2.5 s), against a first mirror that answers at once;
//     that a first mirror answering after 3 s is used when the others have nothing; and the
//     time until a fetch from three trickling mirrors gives up (goal: < 10 s in all).
// (c) The body bytes the mirror sends for a 64 MiB update cut off at 50 % and then resumed,
//     within one transfer and at the next start, against the file's size (goal: what follows
//     the cut <= 0.55x).
#include "BenchTable.h"
#include "config/RemoteConfig.h"
#include "DemoServer.h"
#include "launcher/ConfigFetch.h"
#include "MirrorKeyPair.h"
#include "net/NetworkLimits.h"
#include "platform/SingleInstance.h"
#include "RefusingPort.h"
#include "update/PartialDownload.h"
#include "update/SignedUpdate.h"
#include "update/UpdateTransfer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace vantel;
using Clock = std::chrono::steady_clock;

namespace {

constexpr qsizetype kUpdateBytes = 64 * 1024 * 1024;
constexpr int kRounds = 3;

struct Timing {
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

double Seconds(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

double ThreadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

Timing Median(std::vector<Timing> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Timing& a, const Timing& b) { return a.wallSeconds < b.wallSeconds; });
    return runs[runs.size() / 2];
}

Timing TimeTransfer(const QString& url, const QString& target) {
    DiscardPartialDownload(target); // each round fetches the whole file
    TransferProgress progress;
    (void)OpenUpdateSession(progress, QStringLiteral("tavo")); // without one, nothing is timed
    const double cpu = ThreadCpuSeconds();
    const auto start = Clock::now();
    const int result = TransferUpdateFile(nullptr, progress, url, target);
    const Timing timing{std::chrono::duration<double>(Clock::now() - start).count(),
                        ThreadCpuSeconds() - cpu};
    if (result != 0 || QFileInfo(target).size() != kUpdateBytes)
        std::fprintf(stderr, "TransferUpdateFile failed (%d)\n", result);
    return timing;
}

Timing TimeCurl(const QString& url, const QString& target) {
    const QByteArray address = url.toUtf8();
    const QByteArray output = target.toLocal8Bit();
    const char* argv[] = {"curl", "-s", "-o", output.constData(), address.constData(), nullptr};
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        std::fprintf(stderr, "curl cannot be started\n");
        return {};
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const Timing timing{std::chrono::duration<double>(Clock::now() - start).count(),
                        Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || QFileInfo(target).size() != kUpdateBytes)
        std::fprintf(stderr, "curl failed\n");
    return timing;
}

// The 64 MiB update the mirrors of (a) and (c) serve, at site/vantel.
bool WriteUpdateFile(const QTemporaryDir& dir) {
    QByteArray payload(kUpdateBytes, Qt::Uninitialized);
    QRandomGenerator(42).fillRange(reinterpret_cast<quint32*>(payload.data()),
                                   payload.size() / qsizetype(sizeof(quint32)));
    QFile file(dir.filePath("site/vantel"));
    QDir().mkpath(dir.filePath("site"));
    return file.open(QIODevice::WriteOnly) && file.write(payload) == payload.size();
}

void BenchUpdateDownload(const QTemporaryDir& dir) {
    DemoServer server;
    server.mount("/", dir.filePath("site").toStdString());
    if (!server.start())
        return;
    const QString url = QString::fromStdString(server.baseUrl()) + QStringLiteral("/vantel");

    std::vector<Timing> ours, curl;
    // Alternate, so that both see the same state of the machine.
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(TimeTransfer(url, dir.filePath("ours")));
        curl.push_back(TimeCurl(url, dir.filePath("curl")));
    }
    server.stop();

    const Timing a = Median(ours), b = Median(curl);
    const double mib = double(kUpdateBytes) / (1024.0 * 1024.0);
    std::printf("(a) 64 MiB update over loopback, median of %d\n", kRounds);
    std::printf("    %-20s wall %7.3f s  cpu %7.3f s  %8.1f MiB/s\n", "TransferUpdateFile",
                a.wallSeconds, a.cpuSeconds, mib / a.wallSeconds);
    std::printf("    %-20s wall %7.3f s  cpu %7.3f s  %8.1f MiB/s\n", "curl -o", b.wallSeconds,
                b.cpuSeconds, mib / b.wallSeconds);
    std::printf("    throughput ratio %.2f (goal >= 0.90)\n\n", b.wallSeconds / a.wallSeconds);
    vantel::bench::TableRow("update download: throughput against curl -o",
                            vantel::bench::Cell("%.2f", b.wallSeconds / a.wallSeconds), ">= 0.90",
                            b.wallSeconds / a.wallSeconds >= 0.90);
}

// One transfer of the update into target with at most attempts attempts; true when complete.
bool Transfer(const QString& url, const QString& target, int attempts) {
    NetworkLimits limits;
    limits.updateAttempts = attempts;
    limits.backoffFirst = std::chrono::milliseconds(10);
    SetNetworkLimitsForTesting(limits);
    TransferProgress progress;
    (void)OpenUpdateSession(progress, QStringLiteral("tavo")); // without one, nothing completes
    progress.maxBytes = progress.expectedSize = uint64_t(kUpdateBytes);
    const bool complete = TransferUpdateFile(nullptr, progress, url, target) == 0;
    SetNetworkLimitsForTesting(NetworkLimits{});
    return complete;
}

void BenchResumedDownload(const QTemporaryDir& dir) {
    DemoServer server;
    server.mount("/", dir.filePath("site").toStdString());
    if (!server.start())
        return;
    const QString url = QString::fromStdString(server.baseUrl()) + QStringLiteral("/vantel");
    const std::string path = "/vantel";
    const QString target = dir.filePath("resumed");
    ServerFault cut;
    cut.closeAfter = uint64_t(kUpdateBytes) / 2;
    cut.times = 1;
    const double size = double(kUpdateBytes);
    const double mib = 1024.0 * 1024.0;

    // Within one transfer: the cut attempt, then the attempt that follows it.
    DiscardPartialDownload(target);
    server.setFault(path, cut);
    if (!Transfer(url, target, 5) || QFileInfo(target).size() != kUpdateBytes)
        std::fprintf(stderr, "the resumed transfer did not complete\n");
    const double sameRun = double(server.bodyBytesSent(path));

    // At the next start: the first transfer ends at the cut, a second one finishes.
    DiscardPartialDownload(target);
    server.clearRequests();
    server.setFault(path, cut);
    Transfer(url, target, 1);
    const double beforeCut = double(server.bodyBytesSent(path));
    server.clearRequests();
    if (!Transfer(url, target, 1) || QFileInfo(target).size() != kUpdateBytes)
        std::fprintf(stderr, "the transfer at the next start did not complete\n");
    const double nextStart = double(server.bodyBytesSent(path));
    server.stop();

    std::printf("\n(c) 64 MiB update cut off at 50 %%, body bytes the mirror sent\n");
    std::printf("    %-28s %8.1f MiB  %.2fx the file, %.2fx after the cut (goal <= 0.55)\n",
                "resumed in the same run", sameRun / mib, sameRun / size,
                (sameRun - double(cut.closeAfter.value())) / size);
    std::printf("    %-28s %8.1f MiB  %.2fx the file (goal <= 0.55); %.2fx before the cut\n",
                "resumed at the next start", nextStart / mib, nextStart / size, beforeCut / size);
    const double afterCut = (sameRun - double(cut.closeAfter.value())) / size;
    vantel::bench::TableRow("update cut at 50 %, resumed: bytes again / file",
                            vantel::bench::Cell("%.2f", afterCut), "<= 0.55", afterCut <= 0.55);
    vantel::bench::TableRow("the same, resumed at the next start",
                            vantel::bench::Cell("%.2f", nextStart / size), "<= 0.55",
                            nextStart / size <= 0.55);
}

// The key the bench's mirrors sign their documents with.
const MirrorKeyPair& Key() {
    static const MirrorKeyPair key;
    return key;
}

// The bench's key, and no floor: the bench's documents carry no release.
ConfigTrust BenchTrust() {
    ConfigTrust trust;
    trust.keys = std::span(&Key().publicKey, 1);
    trust.lowestSerial = std::nullopt;
    return trust;
}

double TimeFetch(const QString& firstBase, const QString& secondBase, const QString& expected) {
    RemoteConfigValues config;
    config.GameName = QStringLiteral("tavo");
    config.PlatformName = QStringLiteral("sirel");
    config.CDNPathDir = firstBase;
    config.CurServerPathDir = secondBase;
    config.Server1PathDir = secondBase;
    SingleInstanceLock lock(SingleInstanceName(config.GameName));
    const auto start = Clock::now();
    const ConfigFetchOutcome outcome =
        FetchConfiguration(config, lock, BenchTrust());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (outcome.kind != ConfigFetchOutcome::Kind::Fetched || outcome.chosenPathDir != expected) {
        std::fprintf(stderr, "FetchConfiguration did not take %s\n", qPrintable(expected));
        return std::numeric_limits<double>::infinity(); // fails every goal
    }
    return seconds;
}

// A fetch whose three mirrors all have the same base; it must fail.
double TimeFailedFetch(const QString& base) {
    RemoteConfigValues config;
    config.GameName = QStringLiteral("tavo");
    config.PlatformName = QStringLiteral("sirel");
    config.CDNPathDir = config.CurServerPathDir = config.Server1PathDir = base;
    SingleInstanceLock lock(SingleInstanceName(config.GameName));
    const auto start = Clock::now();
    const ConfigFetchOutcome outcome =
        FetchConfiguration(config, lock, BenchTrust());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (outcome.kind != ConfigFetchOutcome::Kind::Failed)
        std::fprintf(stderr, "FetchConfiguration did not fail\n");
    return seconds;
}

void BenchFailover(const QTemporaryDir& dir) {
    // The launcher's own limits, not a test's.
    SetNetworkLimitsForTesting(NetworkLimits{});
    const QByteArray document = "<VantelCfg><OfficeNet url=\"http://office/\"/>"
                                "<VantelNewVersion strversion=\"1.0.0.12\"/></VantelCfg>";
    for (const char* mirror : {"m1", "m2"}) {
        QDir().mkpath(dir.filePath(mirror));
        QFile file(dir.filePath(QStringLiteral("%1/vantel_cfg.xml").arg(mirror)));
        if (file.open(QIODevice::WriteOnly))
            file.write(document);
        QFile signature(dir.filePath(QStringLiteral("%1/vantel_cfg.xml.sig").arg(mirror)));
        if (signature.open(QIODevice::WriteOnly))
            signature.write(Key().sign(document));
    }
    DemoServer server;
    server.mount("/m1/", dir.filePath("m1").toStdString());
    server.mount("/m2/", dir.filePath("m2").toStdString());
    if (!server.start())
        return;
    const QString base = QString::fromStdString(server.baseUrl());
    const QString first = base + QStringLiteral("/m1/"), second = base + QStringLiteral("/m2/");
    const QString refusing =
        QStringLiteral("http://127.0.0.1:%1/m1/").arg(vantel::test::RefusingPort());

    auto median = [](std::vector<double> runs) {
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    };
    std::vector<double> direct, refused;
    for (int round = 0; round < 9; ++round) {
        direct.push_back(TimeFetch(first, second, first));
        refused.push_back(TimeFetch(refusing, second, second));
    }
    ServerFault silent;
    silent.hang = true;
    server.setFault("/m1/vantel_cfg.xml", silent);
    const double stalled = TimeFetch(first, second, second);
    ServerFault trickle;
    trickle.trickle = std::chrono::seconds(2);
    server.setFault("/m1/vantel_cfg.xml", trickle);
    const double trickling = TimeFetch(first, second, second);
    const double allTrickling = TimeFailedFetch(first);
    // A far edge: the first byte after 3 s, while the other mirrors have no document at all.
    ServerFault late;
    late.delay = std::chrono::seconds(3);
    server.setFault("/m1/vantel_cfg.xml", late);
    const double lateUsed = TimeFetch(first, base + QStringLiteral("/none/"), first);
    server.stop();

    std::printf(
        "(b) configuration from the second mirror (median of 9; the stalls and trickles once)\n");
    std::printf("    %-28s %8.1f ms  (reference)\n", "first mirror answers", median(direct) * 1e3);
    std::printf("    %-28s %8.1f ms  ratio %.1f (goal < 50 ms)\n", "first refuses",
                median(refused) * 1e3, median(refused) / median(direct));
    std::printf("    %-28s %8.1f ms  ratio %.0f (goal: the hedging delay, <= 2.5 s)\n",
                "first never answers", stalled * 1e3, stalled / median(direct));
    std::printf("    %-28s %8.1f ms  ratio %.0f (goal: the hedging delay, <= 2.5 s)\n",
                "first trickles 1 B / 2 s", trickling * 1e3, trickling / median(direct));
    std::printf("    %-28s %8.1f ms  (goal: used, <= the first-byte bound)\n",
                "only the first, answers at 3 s", lateUsed * 1e3);
    std::printf("    %-28s %8.1f ms  (goal: < 10 s)\n", "all three trickle, gives up",
                allTrickling * 1e3);
    using vantel::bench::Cell;
    using vantel::bench::TableRow;
    const NetworkLimits limits;
    const double firstByteBound = std::chrono::duration<double>(limits.firstByte).count();
    TableRow("failover: first mirror refuses", Cell("%.0f ms", median(refused) * 1e3), "< 50 ms",
             median(refused) < 0.050);
    TableRow("failover: first mirror silent", Cell("%.1f s", stalled), "<= 2.5 s",
             stalled <= 2.5);
    TableRow("failover: first mirror trickles", Cell("%.1f s", trickling), "<= 2.5 s",
             trickling <= 2.5);
    // Infinite, and so failed, when the late mirror's document was not the one taken.
    TableRow("failover: only mirror answers at 3 s, used", Cell("%.1f s", lateUsed),
             "used, <= 10 s", lateUsed <= firstByteBound);
    TableRow("failover: all mirrors trickle, gives up", Cell("%.1f s", allTrickling), "< 10 s",
             allTrickling < 10.0);
}

// (d) One start of the update from a mirror that ignores ranges and breaks off every answer at
// 50 %: the bytes DownloadSignedUpdate takes in, every try together, against the signed size
// (goal: < 2, where five whole tries would take 2.5).
void BenchRangeIgnoringMirror(const QTemporaryDir& dir) {
    QFile build(dir.filePath("site/vantel"));
    if (!build.open(QIODevice::ReadOnly))
        return;
    const VantelRelease release{
        1, uint64_t(build.size()),
        QCryptographicHash::hash(build.readAll(), QCryptographicHash::Sha256), std::nullopt};
    DemoServer server;
    server.mount("/", dir.filePath("site").toStdString());
    if (!server.start())
        return;
    ServerFault fault;
    fault.ignoreRange = true;
    fault.closeAfter = release.size / 2;
    server.setFault("/vantel", fault);
    NetworkLimits limits; // the launcher's own, with short pauses between the tries
    limits.backoffFirst = std::chrono::milliseconds(10);
    SetNetworkLimitsForTesting(limits);
    TransferProgress progress;
    (void)OpenUpdateSession(progress, QStringLiteral("tavo")); // without one, nothing is taken
    PinnedFile verified;
    const UpdateDownloadResult result =
        DownloadSignedUpdate(nullptr, progress, QString::fromStdString(server.baseUrl()) + '/',
                             dir.filePath("ignoring"), release, verified);
    SetNetworkLimitsForTesting(NetworkLimits{});
    const double size = double(release.size);
    const double sent = double(server.bodyBytesSent("/vantel"));
    const size_t requests = server.requestCount("/vantel");
    server.stop();
    if (result != UpdateDownloadResult::Failed)
        std::fprintf(stderr, "the download from a range-ignoring mirror did not fail\n");

    const double taken = double(progress.taken) / size;
    std::printf("\n(d) 64 MiB update, the mirror ignores ranges and cuts every answer at 50 %%\n");
    std::printf(
        "    taken in %.2fx the signed size (goal < 2), the mirror sent %.2fx, %zu requests\n",
        taken, sent / size, requests);
    vantel::bench::TableRow(
        "update from a mirror that ignores ranges and cuts at 50 %: bytes taken / signed size",
        vantel::bench::Cell("%.2f", taken), "< 2", taken < 2.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // A HOME of its own: the fetch writes under Documents and takes the instance lock.
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    for (const char* name : {"http_proxy", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    if (!WriteUpdateFile(dir))
        return 1;
    BenchUpdateDownload(dir);
    BenchFailover(dir);
    BenchResumedDownload(dir);
    BenchRangeIgnoringMirror(dir);
    return 0;
}
