// The signed update step against a real mirror: only a file whose signature verifies against
// the built-in key, and whose size and SHA-256 are the signed release's, is kept as verified; a
// complete file whose signature cannot be had waits, untrusted, for the next start to fetch it.
#include "update/SignedUpdate.h"

#include "CaseName.h"
#include "MirrorSigning.h"
#include "NetTestSupport.h"
#include "ProcessTools.h"
#include "update/PartialDownload.h"

#include <future>
#include <QCryptographicHash>
#include <QFileInfo>

using namespace vantel;
using namespace vantel::test;
using namespace std::chrono_literals;

namespace {

using vantel::test::PrintTo;

// The mirror path holding the update file; the signature is fetched from the same path with ".sig"
// added.
const QString kBase = QStringLiteral("/tavo/config/vantel/zh_cn/");
const QString kFile = kBase + QStringLiteral("vantel");
const QString kSignature = kFile + QStringLiteral(".sig");
// 200 KiB, i.e. 204800 bytes, so half of it is 102400.
constexpr qsizetype kBytes = 200 * 1024;

// Stands for the worker's cancel flag.
std::atomic<int> s_cancel{0};

// Good signs the served payload; Bad is 64 bytes that are not a signature by the key; OtherFiles
// is a valid signature over different bytes; Garbage is an HTML page; TooLong is two valid
// signatures joined.
enum class Signature { Good, Bad, OtherFiles, Garbage, TooLong };

// What the signed configuration says about the file, against the file the mirror holds.
enum class Binding { Matches, SizeLarger, SizeSmaller, HashDiffers };

// binding defaults to a release that matches the served file, so only the rows that set it test
// size and hash.
struct SignedCase {
    const char* name;
    Signature signature;
    ServerFault fault; // on the update file
    UpdateDownloadResult result;
    Binding binding = Binding::Matches;
};

class SignedUpdateFixture : public NetworkTest {
protected:
    // Skips when BuildKeyPair has no secret, then publishes the payload (its signature is left to
    // each test), opens an update session, wires the cancel flag into progress and picks the
    // target below the documents folder.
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
    // Clears the shared flag so a test that cancelled cannot cancel the next test's download.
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
        case Signature::OtherFiles:
            // Signed by the right key, but over another 200 KiB payload, so only a check of the
            // signature against the downloaded bytes refuses it.
            publish(kSignature, signer->sign(Payload(kBytes, 2)));
            break;
        case Signature::Garbage:
            publish(kSignature, "<html>404</html>");
            break;
        case Signature::TooLong:
            // Two whole signatures one after another: the right one followed by extra bytes.
            publish(kSignature, signer->sign(payload) + signer->sign(payload));
            break;
        }
    }

    // Builds the release from the payload, then breaks one thing: with 204800 bytes, SizeLarger
    // gives 204801, SizeSmaller 204799, and HashDiffers flips the lowest bit of the digest's first
    // byte.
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

    // Each call runs the whole signed download against the fixture's mirror, target and progress;
    // on Complete the held file ends up in verified.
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

// The row sets the signature and the mirror's fault; a complete download must leave the payload
// executable and held, and every other end must leave no file and nothing held.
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

// Thirteen rows: every signature that is not the payload's, a flipped byte, a body cut to one byte
// short, a 404 and each mismatched binding are refused; only the good signature, with or without
// one dropped attempt, completes.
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
                                     // The first attempt is cut after 102400 bytes and the next is
                                     // whole, so the download still completes.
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

// After a complete download the last request is the signature, with a time= query and the same
// user agent as the file.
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

// "\\" in the literal is a single backslash, so "Games\Tavo" must be one folder name and no
// Games/Tavo path is created.
TEST_F(SignedUpdateFixture, ABackslashInTheLocalPathIsPartOfAName) {
    publishSignature(Signature::Good);
    target = home.path() + QStringLiteral("/Games\\Tavo/vantel");

    ASSERT_EQ(download(), UpdateDownloadResult::Complete);
    EXPECT_EQ(ReadFile(target), payload);
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/Games/Tavo")));
}

// The mirror sends 204800 bytes with no length while the release says 204799: the transfer stops
// at the signed size, and the signature is never asked for.
TEST_F(SignedUpdateFixture, TheSignedSizeCapsTheTransfer) {
    publishSignature(Signature::Good);
    server.setFault(kFile.toStdString(), Fault([](auto& f) { f.noLength = true; }));

    EXPECT_EQ(download(Binding::SizeSmaller), UpdateDownloadResult::BadSignature);
    // Not one byte past the signed size was taken in.
    EXPECT_LE(progress.received, uint64_t(kBytes - 1));
    EXPECT_EQ(server.requestCount(kSignature.toStdString()), 0u);
}

// The first progress callback sets the cancel flag, so the transfer is cancelled before it ends
// and no signature is requested.
TEST_F(SignedUpdateFixture, CancelledTransferAsksForNoSignature) {
    publishSignature(Signature::Good);
    progress.onProgress = [](uint64_t, uint64_t, void*) { s_cancel = 1; };

    EXPECT_EQ(download(), UpdateDownloadResult::Cancelled);
    EXPECT_EQ(server.requestCount(kSignature.toStdString()), 0u);
}

// What an earlier start left at the target.
enum class Earlier {
    Nothing,
    Unsigned,    // the whole file, checked by size and SHA-256, whose signature was not to be had
    WrongDigest, // a file of the signed size with other bytes
};

// fileRequests and signatureRequests count what this start asks of the mirror, after the log of
// any earlier start is cleared.
struct SignatureCase {
    const char* name;
    Earlier earlier;
    ServerFault signatureFault; // on the signature, at this start
    UpdateDownloadResult result;
    size_t fileRequests; // at this start
    size_t signatureRequests;
};

class SignatureFetchTest : public SignedUpdateFixture,
                           public ::testing::WithParamInterface<SignatureCase> {};

// Sets up what an earlier start left, clears the server's faults and log, then runs one start and
// counts its requests for the file and the signature.
TEST_P(SignatureFetchTest, AsksAgainForTheSignatureAndNeverAgainForACheckedFile) {
    const SignatureCase& row = GetParam();
    publishSignature(Signature::Good);
    switch (row.earlier) {
    case Earlier::Nothing:
        break;
    // An earlier start whose signature answers 404 every time ends SignatureUnavailable and leaves
    // the checked file at the target.
    case Earlier::Unsigned:
        server.setFault(kSignature.toStdString(), Fault([](auto& f) { f.status = 404; }));
        ASSERT_EQ(download(), UpdateDownloadResult::SignatureUnavailable);
        break;
    case Earlier::WrongDigest:
        // A file of exactly the signed size but other bytes at the target, which the size check
        // alone cannot tell apart.
        ASSERT_TRUE(WriteFile(target, Payload(kBytes, 3)));
        break;
    }
    // Clearing faults and requests here makes the counts and the body bytes below cover this start
    // only.
    server.clearFaults();
    server.clearRequests();
    server.setFault(kSignature.toStdString(), row.signatureFault);

    EXPECT_EQ(download(), row.result);

    // With the whole file sent once or not at all, the body bytes must be fileRequests times
    // 204800.
    EXPECT_EQ(server.requestCount(kFile.toStdString()), row.fileRequests);
    EXPECT_EQ(server.requestCount(kSignature.toStdString()), row.signatureRequests);
    // Whatever was fetched of the file came whole, once.
    EXPECT_EQ(server.bodyBytesSent(kFile.toStdString()), row.fileRequests * uint64_t(kBytes));
    switch (row.result) {
    case UpdateDownloadResult::Complete:
        EXPECT_EQ(ReadFile(target), payload);
        EXPECT_TRUE(QFileInfo(target).isExecutable());
        EXPECT_TRUE(verified.isNamedBy(target));
        break;
    case UpdateDownloadResult::SignatureUnavailable:
        // Complete and checked, but without its signature never executable nor held.
        EXPECT_EQ(ReadFile(target), payload);
        // The kept file is neither executable nor held, so nothing can run it before its signature
        // is checked.
        EXPECT_FALSE(QFileInfo(target).isExecutable());
        EXPECT_FALSE(verified.isOpen());
        break;
    // Any other end, such as BadSignature, must remove the file and hold nothing.
    default:
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_FALSE(verified.isOpen());
        break;
    }
    // The resume record of the target must be gone after every end shown.
    EXPECT_FALSE(QFileInfo::exists(ResumeValidatorPath(target)));
}

// Six rows: a signature that fails once, twice or always; a kept file that needs only its
// signature, good or flipped; and a wrong-digest file that is fetched again.
INSTANTIATE_TEST_SUITE_P(
    Signatures, SignatureFetchTest,
    ::testing::Values(
        SignatureCase{.name = "signature_404_once_then_ok",
                      .earlier = Earlier::Nothing,
                      .signatureFault = Fault([](auto& f) {
                          // The first signature request gets 404 and the second succeeds: two
                          // signature requests, one file request.
                          f.status = 404;
                          f.times = 1;
                      }),
                      .result = UpdateDownloadResult::Complete,
                      .fileRequests = 1,
                      .signatureRequests = 2},
        SignatureCase{.name = "signature_cut_twice_then_whole",
                      .earlier = Earlier::Nothing,
                      .signatureFault = Fault([](auto& f) {
                          // The first two signature responses are cut after 10 bytes and the third
                          // is whole: three signature requests.
                          f.closeAfter = 10;
                          f.times = 2;
                      }),
                      .result = UpdateDownloadResult::Complete,
                      .fileRequests = 1,
                      .signatureRequests = 3},
        // Asked for as often as the file's own attempts (FastLimits: 5), then given up.
        SignatureCase{.name = "signature_unavailable_keeps_the_file",
                      .earlier = Earlier::Nothing,
                      .signatureFault = Fault([](auto& f) { f.status = 404; }),
                      .result = UpdateDownloadResult::SignatureUnavailable,
                      .fileRequests = 1,
                      .signatureRequests = 5},
        SignatureCase{.name = "next_start_fetches_only_the_signature",
                      .earlier = Earlier::Unsigned,
                      .signatureFault = {},
                      .result = UpdateDownloadResult::Complete,
                      .fileRequests = 0,
                      .signatureRequests = 1},
        // A signature that arrives and does not verify is as bad as ever, kept file or not.
        SignatureCase{.name = "kept_file_with_a_bad_signature",
                      .earlier = Earlier::Unsigned,
                      .signatureFault = Fault([](auto& f) { f.flipAt = 0; }),
                      .result = UpdateDownloadResult::BadSignature,
                      .fileRequests = 0,
                      .signatureRequests = 1},
        SignatureCase{.name = "complete_file_with_wrong_digest_downloaded_again",
                      .earlier = Earlier::WrongDigest,
                      .signatureFault = {},
                      .result = UpdateDownloadResult::Complete,
                      .fileRequests = 1,
                      .signatureRequests = 1}),
    test::CaseName());

// With the first pause and its cap both set to an hour, only a pause that checks the cancel flag
// can end in the 10 seconds allowed.
TEST_F(SignedUpdateFixture, CancelEndsThePauseBeforeTheSignatureIsAskedAgain) {
    NetworkLimits limits = FastLimits();
    limits.backoffFirst = std::chrono::hours(1);
    limits.backoffCap = std::chrono::hours(1);
    SetNetworkLimitsForTesting(limits);
    publishSignature(Signature::Good);
    server.setFault(kSignature.toStdString(), Fault([](auto& f) { f.status = 404; }));

    // Runs on its own thread, so this thread can watch the server and set the flag while the
    // download waits.
    auto result = std::async(std::launch::async, [this] { return download(); });
    // The first signature request has been answered with 404, so the download is now in its
    // hour-long pause.
    ASSERT_TRUE(WaitFor([&] { return server.requestCount(kSignature.toStdString()) == 1; }, 10000));
    s_cancel = 1;

    // A pause that ignored the flag would hold the download for an hour.
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    // A pause broken off by the flag ends the download as Cancelled, not as SignatureUnavailable.
    EXPECT_EQ(result.get(), UpdateDownloadResult::Cancelled);
    // Checked by size and SHA-256 already: kept for the next start, which needs the signature.
    EXPECT_EQ(ReadFile(target), payload);
    // The kept file stays non-executable until a later start fetches and checks its signature.
    EXPECT_FALSE(QFileInfo(target).isExecutable());
}

} // namespace
