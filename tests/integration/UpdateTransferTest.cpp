// TransferUpdateFile against a real server: its request, repeats after drops, the statuses it
// refuses, cancellation, and a target that cannot be written.
#include "update/UpdateTransfer.h"

#include "CaseName.h"
#include "net/HttpDownload.h"
#include "NetTestSupport.h"
#include "ProcessTools.h"
#include "ReadOnlyFolder.h"
#include "RefusingPort.h"

#include <future>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <unistd.h>

using namespace vantel;
using namespace vantel::test;
using namespace std::chrono_literals;

namespace {

using vantel::test::PrintTo;

// The mirror path that every test here publishes the payload at and sets faults on; the request
// test's mixed-case, backslashed address must reach this same path.
const QString kPath = QStringLiteral("/tavo/config/vantel/zh_cn/vantel");
// 300 * 1024 = 307200 bytes, so the drop points below land after bytes have arrived: kBytes / 2 is
// 153600 and kBytes * 99 / 100 is 304128.
constexpr qsizetype kBytes = 300 * 1024;

// Stands for the worker's cancel flag.
std::atomic<int> s_cancel{0};

// What the progress callback saw.
struct Seen {
    // Each progress call's received count, in call order; fellBack compares neighbouring entries
    // here.
    std::vector<uint64_t> received;
    std::vector<uint64_t> totals;
    int cancelAfterCalls = 0; // raise the cancel flag after this many calls; 0: never

    // The progress fell back to the start at least once.
    bool fellBack() const {
        // adjacent_find with greater<> stops at the first pair whose value is larger than the
        // next, i.e. any decrease: for calls 0, 153600, 0 it finds (153600, 0) and returns true,
        // while a count that only rises returns false.
        return std::adjacent_find(received.begin(), received.end(), std::greater<>()) !=
               received.end();
    }
};

// Matches the callback slot of TransferProgress, total before received; context is the Seen that
// transfer() passes. With cancelAfterCalls = 1 the very first call raises the flag, which is why
// the cancel test expects exactly one recorded call.
void Record(uint64_t total, uint64_t received, void* context) {
    auto& seen = *static_cast<Seen*>(context);
    seen.received.push_back(received);
    seen.totals.push_back(total);
    if (seen.cancelAfterCalls > 0 && int(seen.received.size()) >= seen.cancelAfterCalls)
        s_cancel = 1;
}

// Each test gets a server holding the payload at kPath, an update session opened for "tavo", and a
// target whose folders do not exist yet under the temp home's documents.
class UpdateTransferTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        payload = Payload(kBytes);
        publish(kPath, payload);
        ASSERT_TRUE(OpenUpdateSession(progress, QStringLiteral("tavo")));
        // The callback and the cancel flag are wired into progress only after OpenUpdateSession
        // has filled it in.
        progress.onProgress = &Record;
        progress.cancel = &s_cancel;
        target = home.documents() + QStringLiteral("/Pelmo_tavo/sirel/vantel");
    }
    void TearDown() override {
        // The flag is global, so it is lowered here; otherwise a cancel raised in one test would
        // stop every transfer in the next.
        s_cancel = 0;
        NetworkTest::TearDown();
    }

    // Passes &seen as the callback's context, so Record fills this fixture's Seen.
    int transfer() { return TransferUpdateFile(&seen, progress, url(kPath), target); }

    QByteArray payload;
    TransferProgress progress;
    Seen seen;
    QString target;
};

// gameName goes to OpenUpdateSession; agent is the User-Agent header the server must then receive.
struct AgentCase {
    const char* name;
    QString gameName;
    std::string agent;
};

class UpdateRequestTest : public UpdateTransferTest,
                          public ::testing::WithParamInterface<AgentCase> {};

TEST_P(UpdateRequestTest, AsksForTheLowerCasedStampedAddressDirectly) {
    // Reopens the session with this case's game name, in place of the one SetUp opened.
    ASSERT_TRUE(OpenUpdateSession(progress, GetParam().gameName));
    const QString written = url(QStringLiteral("/TAVO/Config/vantel\\zh_CN\\Vantel"));

    EXPECT_EQ(TransferUpdateFile(&seen, progress, written, target), 0);

    // Exactly one request: the address is rewritten before sending, not reached through a redirect
    // or a second fetch.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].userAgent, GetParam().agent);
    // The query must be time= followed by a date, an encoded space (%20) and a time, and nothing
    // else after it.
    const QRegularExpression stamped(
        QStringLiteral("^/tavo/config/vantel/zh_cn/vantel\\?time=\\d{4}-\\d\\d-\\d\\d%20"
                       "\\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(stamped.match(QString::fromStdString(requests[0].target)).hasMatch())
        << requests[0].target;
    EXPECT_EQ(ReadFile(target), payload);
    // Both totals end at the full size, as does the last value the callback saw.
    EXPECT_EQ(progress.total, uint64_t(kBytes));
    EXPECT_EQ(progress.received, uint64_t(kBytes));
    EXPECT_EQ(seen.received.back(), uint64_t(kBytes));
}

// "Tavo" differs from "tavo" only in case, yet it expects the other agent, so the choice of agent
// is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Games, UpdateRequestTest,
                         ::testing::Values(AgentCase{"tavo", "tavo", "ashenmere Downloader"},
                                           AgentCase{"any_other_game", "Tavo",
                                                     "duskharbor Downloader"}),
                         test::CaseName());

// result is what transfer() returns; requests is how many requests the server saw for kPath.
struct DropCase {
    const char* name;
    ServerFault fault;
    int result;
    size_t requests;
    bool complete;  // the file on disk is the whole payload
    bool fallsBack; // the progress returned to 0 after bytes had arrived
};

// Limits the fault to a single time, so the repeated request gets the whole file.
ServerFault Once(const std::function<void(ServerFault&)>& set) {
    ServerFault fault = Fault(set);
    fault.times = 1;
    return fault;
}

class UpdateAnswerTest : public UpdateTransferTest,
                         public ::testing::WithParamInterface<DropCase> {};

TEST_P(UpdateAnswerTest, RepeatsOnlyWhatEndedShort) {
    // The fault is set per path, so only kPath's answers change.
    server.setFault(kPath.toStdString(), GetParam().fault);

    EXPECT_EQ(transfer(), GetParam().result);

    EXPECT_EQ(server.requestCount(kPath.toStdString()), GetParam().requests);
    if (GetParam().complete) {
        EXPECT_EQ(ReadFile(target), payload);
    }
    // A repeated attempt continues from the bytes on disk when the mirror's validator allows;
    // one that starts from nothing makes the dialog's percentage fall back.
    EXPECT_EQ(seen.fellBack(), GetParam().fallsBack);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateAnswerTest,
    ::testing::Values(
        DropCase{.name = "complete",
                 .fault = {},
                 .result = 0,
                 .requests = 1,
                 .complete = true,
                 .fallsBack = false},
        DropCase{.name = "drop_at_the_start",
                 .fault = Once([](auto& f) { f.closeAfter = 0; }),
                 .result = 0,
                 .requests = 2,
                 .complete = true,
                 .fallsBack = false},
        DropCase{.name = "drop_halfway",
                 .fault = Once([](auto& f) { f.closeAfter = kBytes / 2; }),
                 .result = 0,
                 .requests = 2,
                 .complete = true,
                 .fallsBack = false},
        DropCase{.name = "drop_near_the_end",
                 .fault = Once([](auto& f) { f.closeAfter = kBytes * 99 / 100; }),
                 .result = 0,
                 .requests = 2,
                 .complete = true,
                 .fallsBack = false},
        DropCase{.name = "drops_twice",
                 .fault = Fault([](auto& f) {
                     // Drops at 102400 bytes on the first two requests; the third completes, so 3
                     // requests.
                     f.closeAfter = kBytes / 3;
                     f.times = 2;
                 }),
                 .result = 0,
                 .requests = 3,
                 .complete = true,
                 .fallsBack = false},
        // Attempts are bounded: a mirror that always drops ends the transfer.
        DropCase{.name = "drops_every_time",
                 .fault = Fault([](auto& f) { f.closeAfter = kBytes / 2; }),
                 .result = 3,
                 .requests = 5,
                 .complete = false,
                 .fallsBack = false},
        // Without a validator nothing proves the bytes on disk are the mirror's: from zero.
        DropCase{.name = "drop_halfway_without_a_validator",
                 .fault = Once([](auto& f) {
                     f.closeAfter = kBytes / 2;
                     // Removing both ETag and Last-Modified leaves nothing to resume against, so
                     // the repeat starts from zero and the received count falls back.
                     f.noEtag = f.noLastModified = true;
                 }),
                 .result = 0,
                 .requests = 2,
                 .complete = true,
                 .fallsBack = true},
        DropCase{.name = "shorter_than_announced",
                 .fault = Fault([](auto& f) { f.announcedLength = kBytes + 10; }),
                 .result = 3,
                 .requests = 5,
                 .complete = false,
                 .fallsBack = true},
        // Only the announced bytes are read: complete as far as the transfer can tell. The
        // signature check catches the cut file.
        DropCase{.name = "longer_than_announced",
                 .fault = Fault([](auto& f) { f.announcedLength = kBytes - 10; }),
                 .result = 0,
                 .requests = 1,
                 .complete = false,
                 .fallsBack = false},
        DropCase{.name = "no_length_ended_cleanly",
                 .fault = Fault([](auto& f) { f.noLength = true; }),
                 .result = 0,
                 .requests = 1,
                 .complete = true,
                 .fallsBack = false},
        // Without a length the close is the end: the signature check catches a cut file.
        DropCase{.name = "no_length_ends_at_the_close",
                 .fault = Fault([](auto& f) {
                     // With no length the server's close at 153600 bytes counts as the end: result
                     // 0 after one request, with a file that is not the whole payload.
                     f.noLength = true;
                     f.closeAfter = kBytes / 2;
                 }),
                 .result = 0,
                 .requests = 1,
                 .complete = false,
                 .fallsBack = false},
        DropCase{.name = "partial_content_accepted",
                 .fault = Fault([](auto& f) { f.status = 206; }),
                 .result = 0,
                 .requests = 1,
                 .complete = true,
                 .fallsBack = false},
        DropCase{.name = "not_found",
                 .fault = Fault([](auto& f) { f.status = 404; }),
                 .result = 3,
                 .requests = 1,
                 .complete = false,
                 .fallsBack = false},
        DropCase{.name = "forbidden",
                 .fault = Fault([](auto& f) { f.status = 403; }),
                 .result = 3,
                 .requests = 1,
                 .complete = false,
                 .fallsBack = false},
        DropCase{.name = "server_error",
                 .fault = Fault([](auto& f) { f.status = 500; }),
                 .result = 3,
                 .requests = 1,
                 .complete = false,
                 .fallsBack = false},
        DropCase{.name = "never_answers",
                 .fault = Fault([](auto& f) { f.hang = true; }),
                 .result = 3,
                 .requests = 1,
                 .complete = false,
                 .fallsBack = false}),
    test::CaseName());

TEST_F(UpdateTransferTest, ConnectsDirectlyWhateverProxyIsSet) {
    // A proxy that would refuse everything: the update must not go near it.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(RefusingPort()).toUtf8());
    // EXPECT rather than ASSERT, so qunsetenv below still runs when the transfer fails and the
    // proxy does not reach later tests.
    EXPECT_EQ(transfer(), 0);
    qunsetenv("http_proxy");
    EXPECT_EQ(ReadFile(target), payload);
}

TEST_F(UpdateTransferTest, WithoutALengthTheTotalStaysZero) {
    server.setFault(kPath.toStdString(), Fault([](auto& f) { f.noLength = true; }));
    EXPECT_EQ(transfer(), 0);
    ASSERT_FALSE(seen.totals.empty());
    // With no length announced the total stays 0; UpdatePercent(received, 0) must then give 0.
    EXPECT_EQ(seen.totals.back(), 0u);
    EXPECT_EQ(UpdatePercent(seen.received.back(), seen.totals.back()), 0);
}

TEST_F(UpdateTransferTest, ARefusedStatusLeavesNoFile) {
    server.setFault(kPath.toStdString(), Fault([](auto& f) { f.status = 404; }));
    EXPECT_EQ(transfer(), 3);
    EXPECT_FALSE(QFileInfo::exists(target));
    // Neither the file nor its folder exists afterwards, so the folder is made only once there is
    // something to write.
    EXPECT_FALSE(QFileInfo::exists(ParentFolderOf(target)));
}

TEST_F(UpdateTransferTest, CancelStopsBeforeTheNextRead) {
    // Cancels on the first progress call, so no second read follows and the request is not
    // repeated.
    seen.cancelAfterCalls = 1;
    EXPECT_EQ(transfer(), 3);
    EXPECT_EQ(seen.received.size(), 1u);
    EXPECT_LT(seen.received.back(), uint64_t(kBytes));
    EXPECT_EQ(server.requestCount(kPath.toStdString()), 1u);
}

TEST_F(UpdateTransferTest, CancelBeforeTheStartAsksForNothing) {
    // Raised before the call, so not even the first request is made.
    s_cancel = 1;
    EXPECT_EQ(transfer(), 3);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdateTransferTest, CancelEndsThePauseBetweenAttempts) {
    NetworkLimits limits = FastLimits();
    // Both the first pause and the cap are an hour, so the test only ends within the 10 s wait if
    // the cancel cuts the pause short.
    limits.backoffFirst = std::chrono::hours(1);
    limits.backoffCap = std::chrono::hours(1);
    SetNetworkLimitsForTesting(limits);
    // closeAfter = 0 on every request: each attempt fails at once and the transfer goes into its
    // pause.
    server.setFault(kPath.toStdString(), Fault([](auto& f) { f.closeAfter = 0; }));

    // Runs on another thread so this one can raise the flag while the transfer waits between
    // attempts.
    auto result = std::async(std::launch::async, [this] { return transfer(); });
    // Waits until the first attempt has reached the server before cancelling, so the cancel lands
    // in the pause.
    ASSERT_TRUE(WaitFor([&] { return server.requestCount(kPath.toStdString()) == 1; }, 10000));
    s_cancel = 1;

    // A pause that ignored the flag would hold the transfer for an hour.
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(result.get(), 3);
    EXPECT_EQ(server.requestCount(kPath.toStdString()), 1u);
}

TEST_F(UpdateTransferTest, NoSessionNoTransfer) {
    // Dropping the session handle must make the transfer return 3 without sending a request.
    progress.hInternet.reset();
    EXPECT_EQ(transfer(), 3);
    EXPECT_TRUE(server.requests().empty());
}

// A small file system of its own; only root can mount one.
class FullDiskTest : public UpdateTransferTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, so its TearDown has a server to stop even when this test
        // skips.
        UpdateTransferTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a small file system needs root";
        ASSERT_TRUE(QDir().mkpath(m_mount.path() + QStringLiteral("/disk")));
        disk = m_mount.path() + QStringLiteral("/disk");
        // A 64 KiB tmpfs, smaller than the 300 KiB payload, so a write fails partway.
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), disk}) != 0)
            GTEST_SKIP() << "mount is not permitted here";
        // Set only after a successful mount, so TearDown unmounts only what this fixture mounted.
        m_mounted = true;
    }
    void TearDown() override {
        // Unmounts before m_mount's directory is removed and before the base TearDown.
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {disk});
        UpdateTransferTest::TearDown();
    }

    QString disk;

private:
    QTemporaryDir m_mount;
    bool m_mounted = false;
};

TEST_F(FullDiskTest, FailsAtOnceAndLeavesNoTornFile) {
    // On the small disk, so the payload cannot fit.
    target = disk + QStringLiteral("/vantel");
    EXPECT_EQ(transfer(), 3);
    // A full disk is no reason to ask again.
    EXPECT_EQ(server.requestCount(kPath.toStdString()), 1u);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(UpdateTransferTest, FailsAtOnceWithoutWriteRights) {
    // The folder is made here and then made read-only, so creating the target inside it fails.
    const QString folder = home.path() + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    test::ReadOnlyFolder readOnly(folder);
    ASSERT_TRUE(readOnly.ok());
    target = folder + QStringLiteral("/vantel");

    EXPECT_EQ(transfer(), 3);
    // One request: the write failure is met after the request and is not retried.
    EXPECT_EQ(server.requestCount(kPath.toStdString()), 1u);
    EXPECT_FALSE(QFileInfo::exists(target));
}

} // namespace
