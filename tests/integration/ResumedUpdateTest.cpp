// A signed update cut off part-way and fetched again against a real mirror: it continues from the
// bytes on disk only while the mirror's validator still holds, starts over cleanly otherwise, and
// never keeps a file that fails its checks. The mirror counts the body bytes it sent.
#include "CaseName.h"
#include "MirrorSigning.h"
#include "NetTestSupport.h"
#include "update/PartialDownload.h"
#include "update/SignedUpdate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

const QString kBase = QStringLiteral("/tavo/config/vantel/zh_cn/");
const QString kFile = kBase + QStringLiteral("vantel");
constexpr qsizetype kBytes = 400 * 1024;
constexpr uint64_t kCut = kBytes / 2;

// Stands for the worker's cancel flag.
std::atomic<int> s_cancel{0};

class ResumedUpdateFixture : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        if (!signer)
            GTEST_SKIP() << "the build's update key was given by a publisher: no secret to sign";
        publishBuild(Payload(kBytes));
        target = home.path() + QStringLiteral("/Games/.vantel.0123456789abcdef.part");
    }
    void TearDown() override {
        s_cancel = 0;
        NetworkTest::TearDown();
    }

    // Puts a build and its signature on the mirror as a new file (a new validator).
    void publishBuild(const QByteArray& build) {
        offered = build;
        const QString path = site() + kFile;
        publish(kFile + QStringLiteral(".new"), build);
        QFile::remove(path);
        ASSERT_TRUE(QFile::rename(path + QStringLiteral(".new"), path));
        publish(kFile + QStringLiteral(".sig"), signer->sign(build));
    }

    VantelRelease release() const {
        return {1, uint64_t(offered.size()),
                QCryptographicHash::hash(offered, QCryptographicHash::Sha256), std::nullopt};
    }

    // One start of the update: a session of its own, as a new launcher process would open.
    UpdateDownloadResult download(int attempts) {
        NetworkLimits limits = FastLimits();
        limits.updateAttempts = attempts;
        SetNetworkLimitsForTesting(limits);
        TransferProgress progress;
        EXPECT_TRUE(OpenUpdateSession(progress, QStringLiteral("tavo")));
        progress.cancel = &s_cancel;
        return DownloadSignedUpdate(nullptr, progress, url(kBase), target, release(), verified);
    }

    // The requests for the file itself.
    std::vector<RecordedRequest> fileRequests() const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : server.requests()) {
            if (PathOf(request) == kFile.toStdString())
                found.push_back(request);
        }
        return found;
    }

    uint64_t bytesSent() const { return server.bodyBytesSent(kFile.toStdString()); }

    const std::optional<MirrorKeyPair> signer = BuildKeyPair();
    QByteArray offered;
    QString target;
    PinnedFile verified;
};

enum class Sent { Rest, Whole, Unchecked };

struct ResumeCase {
    const char* name;
    ServerFault validators;      // on every answer: which validators the mirror sends
    ServerFault resumed;         // on the answers of the next start
    bool rebuilt;                // another build is published before the next start
    bool rangeAsked;             // the next start asks for the rest
    Sent sent;                   // what the mirror sent at the next start
    UpdateDownloadResult result; // of the next start
};

class ResumedUpdateTest : public ResumedUpdateFixture,
                          public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumedUpdateTest, TheNextStartContinuesOnlyTheSameFile) {
    const ResumeCase& row = GetParam();
    ServerFault cut = row.validators;
    cut.closeAfter = kCut;
    server.setFault(kFile.toStdString(), cut);
    ASSERT_EQ(download(1), UpdateDownloadResult::Failed);
    ASSERT_EQ(uint64_t(QFileInfo(target).size()), kCut) << "the cut-off bytes stay on disk";

    if (row.rebuilt)
        publishBuild(Payload(kBytes, 9));
    ServerFault next = row.resumed;
    next.noEtag = row.validators.noEtag;
    next.noLastModified = row.validators.noLastModified;
    server.setFault(kFile.toStdString(), next);
    server.clearRequests();

    EXPECT_EQ(download(3), row.result);

    const auto requests = fileRequests();
    ASSERT_FALSE(requests.empty());
    const std::string range = requests.front().header("Range");
    EXPECT_EQ(range, row.rangeAsked ? "bytes=" + std::to_string(kCut) + "-" : "");
    if (row.rangeAsked) {
        EXPECT_FALSE(requests.front().header("If-Range").empty());
    }
    if (row.sent == Sent::Rest) {
        EXPECT_EQ(bytesSent(), uint64_t(kBytes) - kCut);
    } else if (row.sent == Sent::Whole) {
        EXPECT_EQ(bytesSent(), uint64_t(kBytes));
    }
    if (row.result == UpdateDownloadResult::Complete) {
        EXPECT_EQ(ReadFile(target), offered);
        EXPECT_TRUE(verified.isNamedBy(target));
    } else {
        // A file that failed its check is neither kept nor resumed.
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_FALSE(verified.isOpen());
    }
    EXPECT_FALSE(QFileInfo::exists(ResumeValidatorPath(target)));
}

INSTANTIATE_TEST_SUITE_P(
    NextStart, ResumedUpdateTest,
    ::testing::Values(
        ResumeCase{.name = "resumes",
                   .validators = {},
                   .resumed = {},
                   .rebuilt = false,
                   .rangeAsked = true,
                   .sent = Sent::Rest,
                   .result = UpdateDownloadResult::Complete},
        ResumeCase{.name = "resumes_on_the_date_alone",
                   .validators = Fault([](auto& f) { f.noEtag = true; }),
                   .resumed = {},
                   .rebuilt = false,
                   .rangeAsked = true,
                   .sent = Sent::Rest,
                   .result = UpdateDownloadResult::Complete},
        // Without a validator nothing proves the bytes on disk are the mirror's file.
        ResumeCase{.name = "no_validator_starts_over",
                   .validators = Fault([](auto& f) {
                       f.noEtag = true;
                       f.noLastModified = true;
                   }),
                   .resumed = {},
                   .rebuilt = false,
                   .rangeAsked = false,
                   .sent = Sent::Whole,
                   .result = UpdateDownloadResult::Complete},
        ResumeCase{.name = "mirror_ignores_the_range",
                   .validators = {},
                   .resumed = Fault([](auto& f) { f.ignoreRange = true; }),
                   .rebuilt = false,
                   .rangeAsked = true,
                   .sent = Sent::Whole,
                   .result = UpdateDownloadResult::Complete},
        // The file changed on the mirror: its new validator makes it send the whole new file,
        // never the new file's second half after the old one's first.
        ResumeCase{.name = "validator_changed",
                   .validators = {},
                   .resumed = {},
                   .rebuilt = true,
                   .rangeAsked = true,
                   .sent = Sent::Whole,
                   .result = UpdateDownloadResult::Complete},
        // A range from another byte is not used; the file is asked for again from zero.
        ResumeCase{.name = "range_from_the_wrong_byte",
                   .validators = {},
                   .resumed = Fault([](auto& f) {
                       f.rangeFrom = 0;
                       f.times = 1;
                   }),
                   .rebuilt = false,
                   .rangeAsked = true,
                   .sent = Sent::Unchecked,
                   .result = UpdateDownloadResult::Complete},
        ResumeCase{.name = "tampered_after_resuming",
                   .validators = {},
                   .resumed = Fault([](auto& f) { f.flipAt = kBytes * 3 / 4; }),
                   .rebuilt = false,
                   .rangeAsked = true,
                   .sent = Sent::Rest,
                   .result = UpdateDownloadResult::BadSignature}),
    test::CaseName());

// A download cut off at an earlier start, resumed from a mirror that slices ranges (a 206 that
// ends before the file does), as CDNs do.
constexpr qsizetype kSlicedBytes = 3 * 1024 * 1024 + 256 * 1024;
constexpr uint64_t kSliceCut = 256 * 1024;
constexpr uint64_t kMiB = 1024 * 1024;

struct SliceCase {
    const char* name;
    ServerFault resumed; // on the answers of the next start
    UpdateDownloadResult result;
    size_t requests; // for the file, at the next start
};

class SlicedRangeTest : public ResumedUpdateFixture,
                        public ::testing::WithParamInterface<SliceCase> {};

TEST_P(SlicedRangeTest, FollowsSlicesToTheEndButNotForever) {
    const SliceCase& row = GetParam();
    publishBuild(Payload(kSlicedBytes, 5));
    server.setFault(kFile.toStdString(), Fault([](auto& f) { f.closeAfter = kSliceCut; }));
    ASSERT_EQ(download(1), UpdateDownloadResult::Failed);
    ASSERT_EQ(uint64_t(QFileInfo(target).size()), kSliceCut);
    server.setFault(kFile.toStdString(), row.resumed);
    server.clearRequests();

    EXPECT_EQ(download(3), row.result);

    EXPECT_EQ(fileRequests().size(), row.requests);
    if (row.result == UpdateDownloadResult::Complete) {
        EXPECT_EQ(ReadFile(target), offered);
        EXPECT_TRUE(verified.isNamedBy(target));
    } else {
        // What the slices brought is the file's own beginning: kept for the next start.
        EXPECT_EQ(ReadFile(target), offered.left(QFileInfo(target).size()));
        EXPECT_FALSE(verified.isOpen());
    }
    // Every byte the mirror sent at this start went onto the file, none of them twice.
    EXPECT_EQ(bytesSent(), uint64_t(QFileInfo(target).size()) - kSliceCut);
}

INSTANTIATE_TEST_SUITE_P(
    NextStart, SlicedRangeTest,
    ::testing::Values(
        // 256 KiB on disk: three slices of 1 MiB bring the rest.
        SliceCase{.name = "slices_of_one_mib",
                  .resumed = Fault([](auto& f) { f.sliceBytes = kMiB; }),
                  .result = UpdateDownloadResult::Complete,
                  .requests = 3},
        // Followed for as many slices as 64 KiB slices would need (53 for 3.25 MiB), then given
        // up as a failed download, not taken for the whole file.
        SliceCase{.name = "slices_of_one_byte_give_up",
                  .resumed = Fault([](auto& f) { f.sliceBytes = 1; }),
                  .result = UpdateDownloadResult::Failed,
                  .requests = 54},
        // A whole slice, then one cut off at 1.75 MiB: the rest is asked from the cut.
        SliceCase{.name = "slice_then_cut_resumes",
                  .resumed = Fault([](auto& f) {
                      f.sliceBytes = kMiB;
                      f.closeAfter = kMiB * 7 / 4;
                      f.times = 2;
                  }),
                  .result = UpdateDownloadResult::Complete,
                  .requests = 3}),
    test::CaseName());

TEST_F(ResumedUpdateFixture, ACutWithinOneStartIsContinuedNotRepeated) {
    server.setFault(kFile.toStdString(), Fault([](auto& f) {
                        f.closeAfter = kCut;
                        f.times = 1;
                    }));

    ASSERT_EQ(download(5), UpdateDownloadResult::Complete);

    EXPECT_EQ(ReadFile(target), offered);
    const auto requests = fileRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("Range"), "bytes=" + std::to_string(kCut) + "-");
    // The whole file crossed the wire once: the first half, then the rest.
    EXPECT_EQ(bytesSent(), uint64_t(kBytes));
}

TEST_F(ResumedUpdateFixture, CancelledThenResumedAtTheNextStart) {
    s_cancel = 0;
    NetworkLimits limits = FastLimits();
    SetNetworkLimitsForTesting(limits);
    TransferProgress progress;
    ASSERT_TRUE(OpenUpdateSession(progress, QStringLiteral("tavo")));
    progress.cancel = &s_cancel;
    progress.onProgress = [](uint64_t total, uint64_t received, void*) {
        if (received * 2 >= total)
            s_cancel = 1;
    };
    ASSERT_EQ(DownloadSignedUpdate(nullptr, progress, url(kBase), target, release(), verified),
              UpdateDownloadResult::Cancelled);
    const uint64_t kept = uint64_t(QFileInfo(target).size());
    ASSERT_GT(kept, 0u);
    s_cancel = 0;
    server.clearRequests();

    ASSERT_EQ(download(1), UpdateDownloadResult::Complete);
    EXPECT_EQ(ReadFile(target), offered);
    const auto requests = fileRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Range"), "bytes=" + std::to_string(kept) + "-");
}

TEST_F(ResumedUpdateFixture, AFailureBeforeAnyByteLeavesNothingBehind) {
    // As prepared beside the executable: an empty file for the release.
    ASSERT_TRUE(WriteFile(target, {}));
    server.setFault(kFile.toStdString(), Fault([](auto& f) { f.status = 404; }));

    ASSERT_EQ(download(1), UpdateDownloadResult::Failed);

    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(ResumeValidatorPath(target)));
}

TEST_F(ResumedUpdateFixture, AKeptValidatorIsNeverSentAsItLies) {
    // A planted validator that would add a header line of its own to the request.
    ASSERT_TRUE(WriteFile(target, offered.left(kCut)));
    ASSERT_TRUE(WriteFile(ResumeValidatorPath(target), "\"x\"\r\nX-Planted: 1"));

    ASSERT_EQ(download(1), UpdateDownloadResult::Complete);

    const auto requests = fileRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("X-Planted"), "");
    EXPECT_EQ(requests[0].header("Range"), "") << "no validator, no range";
    EXPECT_EQ(bytesSent(), uint64_t(kBytes));
}

} // namespace
