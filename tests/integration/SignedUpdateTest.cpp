// The signed update step against a real mirror: only a file whose signature verifies against
// the built-in key, and whose size and SHA-256 are the signed release's, is kept.
#include "update/SignedUpdate.h"

#include "CaseName.h"
#include "MirrorSigning.h"
#include "NetTestSupport.h"

#include <QCryptographicHash>
#include <QFileInfo>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

const QString kBase = QStringLiteral("/tavo/config/vantel/zh_cn/");
const QString kFile = kBase + QStringLiteral("vantel");
const QString kSignature = kFile + QStringLiteral(".sig");
constexpr qsizetype kBytes = 200 * 1024;

// Stands for the worker's cancel flag.
std::atomic<int> s_cancel{0};

enum class Signature { Good, Bad, Missing, OtherFiles, Garbage, TooLong };

// What the signed configuration says about the file, against the file the mirror holds.
enum class Binding { Matches, SizeLarger, SizeSmaller, HashDiffers };

struct SignedCase {
    const char* name;
    Signature signature;
    ServerFault fault; // on the update file
    UpdateDownloadResult result;
    Binding binding = Binding::Matches;
};

class SignedUpdateFixture : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        if (!signer)
            GTEST_SKIP() << "the build's update key was given by a publisher: no secret to sign";
        payload = Payload(kBytes);
        publish(kFile, payload);
        ASSERT_TRUE(OpenUpdateSession(progress, QStringLiteral("tavo")));
        progress.cancel = &s_cancel;
        target = home.documents() + QStringLiteral("/Pelmo_tavo/sirel/vantel");
    }
    void TearDown() override {
        s_cancel = 0;
        NetworkTest::TearDown();
    }

    void publishSignature(Signature kind) {
        switch (kind) {
        case Signature::Good:
            publish(kSignature, signer->sign(payload));
            break;
        case Signature::Bad:
            publish(kSignature, Payload(64, 7));
            break;
        case Signature::Missing:
            break;
        case Signature::OtherFiles:
            publish(kSignature, signer->sign(Payload(kBytes, 2)));
            break;
        case Signature::Garbage:
            publish(kSignature, "<html>404</html>");
            break;
        case Signature::TooLong:
            publish(kSignature, signer->sign(payload) + signer->sign(payload));
            break;
        }
    }

    VantelRelease releaseFor(Binding binding) const {
        VantelRelease release;
        release.serial = 1;
        release.size = uint64_t(payload.size());
        release.sha256 = QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
        switch (binding) {
        case Binding::Matches:
            break;
        case Binding::SizeLarger:
            release.size += 1;
            break;
        case Binding::SizeSmaller:
            release.size -= 1;
            break;
        case Binding::HashDiffers:
            release.sha256[0] = char(release.sha256[0] ^ 1);
            break;
        }
        return release;
    }

    UpdateDownloadResult download(Binding binding = Binding::Matches) {
        return DownloadSignedUpdate(nullptr, progress, url(kBase), target, releaseFor(binding),
                                    verified);
    }

    const std::optional<MirrorKeyPair> signer = BuildKeyPair();
    QByteArray payload;
    TransferProgress progress;
    QString target;
    PinnedFile verified;
};

class SignedUpdateTest : public SignedUpdateFixture,
                         public ::testing::WithParamInterface<SignedCase> {};

TEST_P(SignedUpdateTest, KeepsOnlyAVerifiedFile) {
    publishSignature(GetParam().signature);
    server.setFault(kFile.toStdString(), GetParam().fault);

    EXPECT_EQ(download(GetParam().binding), GetParam().result);

    if (GetParam().result == UpdateDownloadResult::Complete) {
        EXPECT_EQ(ReadFile(target), payload);
        EXPECT_TRUE(QFileInfo(target).isExecutable());
        // The checked file stays held, and it is the file at the target.
        EXPECT_TRUE(verified.isNamedBy(target));
    } else {
        EXPECT_FALSE(verified.isOpen());
        // Whatever was fetched is gone, so nothing can start it and no update loops on it.
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, SignedUpdateTest,
    ::testing::Values(SignedCase{.name = "good",
                                 .signature = Signature::Good,
                                 .fault = {},
                                 .result = UpdateDownloadResult::Complete},
                      SignedCase{.name = "bad",
                                 .signature = Signature::Bad,
                                 .fault = {},
                                 .result = UpdateDownloadResult::BadSignature},
                      SignedCase{.name = "missing",
                                 .signature = Signature::Missing,
                                 .fault = {},
                                 .result = UpdateDownloadResult::BadSignature},
                      SignedCase{.name = "another_files",
                                 .signature = Signature::OtherFiles,
                                 .fault = {},
                                 .result = UpdateDownloadResult::BadSignature},
                      SignedCase{.name = "garbage",
                                 .signature = Signature::Garbage,
                                 .fault = {},
                                 .result = UpdateDownloadResult::BadSignature},
                      SignedCase{.name = "too_long",
                                 .signature = Signature::TooLong,
                                 .fault = {},
                                 .result = UpdateDownloadResult::BadSignature},
                      SignedCase{.name = "flipped_byte",
                                 .signature = Signature::Good,
                                 .fault = Fault([](auto& f) { f.flipAt = kBytes / 2; }),
                                 .result = UpdateDownloadResult::BadSignature},
                      SignedCase{.name = "cut_to_the_announced_length",
                                 .signature = Signature::Good,
                                 .fault = Fault([](auto& f) { f.announcedLength = kBytes - 1; }),
                                 .result = UpdateDownloadResult::BadSignature},
                      SignedCase{.name = "dropped_once_then_whole",
                                 .signature = Signature::Good,
                                 .fault = Fault([](auto& f) {
                                     f.closeAfter = kBytes / 2;
                                     f.times = 1;
                                 }),
                                 .result = UpdateDownloadResult::Complete},
                      SignedCase{.name = "not_found",
                                 .signature = Signature::Good,
                                 .fault = Fault([](auto& f) { f.status = 404; }),
                                 .result = UpdateDownloadResult::Failed},
                      // A properly signed file that is not the one the signed configuration names
                      // is refused like a bad signature: the document binds its offer to one file.
                      SignedCase{.name = "size_smaller_than_the_file",
                                 .signature = Signature::Good,
                                 .fault = {},
                                 .result = UpdateDownloadResult::BadSignature,
                                 .binding = Binding::SizeSmaller},
                      SignedCase{.name = "size_larger_than_the_file",
                                 .signature = Signature::Good,
                                 .fault = {},
                                 .result = UpdateDownloadResult::BadSignature,
                                 .binding = Binding::SizeLarger},
                      SignedCase{.name = "hash_differs",
                                 .signature = Signature::Good,
                                 .fault = {},
                                 .result = UpdateDownloadResult::BadSignature,
                                 .binding = Binding::HashDiffers},
                      // Without a length the mirror could send forever: the signed size stops it.
                      SignedCase{.name = "no_length_and_larger_than_signed",
                                 .signature = Signature::Good,
                                 .fault = Fault([](auto& f) { f.noLength = true; }),
                                 .result = UpdateDownloadResult::BadSignature,
                                 .binding = Binding::SizeSmaller}),
    test::CaseName());

TEST_F(SignedUpdateFixture, SignatureComesFromTheSameMirrorUnderTheSameAgent) {
    publishSignature(Signature::Good);
    ASSERT_EQ(download(), UpdateDownloadResult::Complete);

    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    const RecordedRequest& last = requests.back();
    EXPECT_EQ(PathOf(last), kSignature.toStdString());
    EXPECT_NE(last.target.find("?time="), std::string::npos);
    EXPECT_EQ(last.userAgent, "ashenmere Downloader");
}

TEST_F(SignedUpdateFixture, ABackslashInTheLocalPathIsPartOfAName) {
    publishSignature(Signature::Good);
    target = home.path() + QStringLiteral("/Games\\Tavo/vantel");

    ASSERT_EQ(download(), UpdateDownloadResult::Complete);
    EXPECT_EQ(ReadFile(target), payload);
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/Games/Tavo")));
}

TEST_F(SignedUpdateFixture, TheSignedSizeCapsTheTransfer) {
    publishSignature(Signature::Good);
    server.setFault(kFile.toStdString(), Fault([](auto& f) { f.noLength = true; }));

    EXPECT_EQ(download(Binding::SizeSmaller), UpdateDownloadResult::BadSignature);
    // Not one byte past the signed size was taken in.
    EXPECT_LE(progress.received, uint64_t(kBytes - 1));
    EXPECT_EQ(server.requestCount(kSignature.toStdString()), 0u);
}

TEST_F(SignedUpdateFixture, CancelledTransferAsksForNoSignature) {
    publishSignature(Signature::Good);
    progress.onProgress = [](uint64_t, uint64_t, void*) { s_cancel = 1; };

    EXPECT_EQ(download(), UpdateDownloadResult::Cancelled);
    EXPECT_EQ(server.requestCount(kSignature.toStdString()), 0u);
}

} // namespace
