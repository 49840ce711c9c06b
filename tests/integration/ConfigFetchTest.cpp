// FetchConfiguration against real mirrors: order, failover, signatures and release serials,
// what is read and what stays on disk.
#include "launcher/ConfigFetch.h"

#include "CaseName.h"
#include "config/LauncherState.h"
#include "config/RemoteConfig.h"
#include "MirrorSigning.h"
#include "NetTestSupport.h"
#include "platform/SingleInstance.h"
#include "RefusingPort.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// A downloaded document naming every web address and the version each mirror offers.
QByteArray Document(const QString& tag, const QString& guestReg = QStringLiteral("http://reg/")) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<VantelCfg>\r\n"
                          "<OfficeNet url=\"http://office/%1\"/>\r\n"
                          "<PayCenter url=\"http://pay/\"/><GameForum url=\"http://forum/\"/>"
                          "<CustomSystem url=\"http://service/\"/><GuestReg url=\"%2\"/>"
                          "<VantelMain url=\"http://main/\"/>\r\n"
                          "<VantelNewVersion strversion=\"version-%1\"/>\r\n</VantelCfg>\r\n")
        .arg(tag, guestReg)
        .toUtf8();
}

// A portal's page sent with 200 in place of the document.
const QByteArray kHtmlPage = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Wi-Fi"
                             "</title></head><body><p>Please sign in<br></body></html>\n";

// A document that is not well-formed, sent whole with 200.
const QByteArray kBrokenDocument = "<VantelCfg><OfficeNet url=\"http://office/broken\"/>";

// These are the ways a mirror can answer its document request. setMirrors turns each value into a
// ServerFault, a refusing address or a different body.
enum class Mirror {
    Serves,
    NotFound,
    ServerError,
    Refuses,
    NeverAnswers,
    AnswersLate, // the first byte after the hedging delay and the minimum rate's window
    Trickles,
    SendsHtml,
    SendsBroken,
    // CutsShort closes the connection after 40 bytes, which is shorter than any document published
    // here.
    CutsShort
};

// The fixture's config holds the built-in addresses that a failed fetch must leave alone. The test
// server plays the three mirrors, and the lock and keys are passed to every fetch.
class ConfigFetchTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        config.GameName = QStringLiteral("tavo");
        config.PlatformName = QStringLiteral("sirel");
        for (QString* address : {&config.OfficeNet, &config.PayCenter, &config.GameForum,
                                 &config.CustomSystem, &config.GuestReg, &config.VantelMain})
            *address = QStringLiteral("http://built-in/");
        // By default all three mirrors serve their own tagged document.
        setMirrors({Mirror::Serves, Mirror::Serves, Mirror::Serves});
    }

    // Mirror index 0, 1 and 2 maps to the path prefixes /m1/, /m2/ and /m3/.
    static QString prefix(int mirror) { return QStringLiteral("/m%1/").arg(mirror + 1); }

    // Publishes a document on each mirror (tagged m1, m2, m3) and sets how each answers.
    void setMirrors(const std::array<Mirror, 3>& mirrors) {
        // These are the three base addresses in the order the rows expect them to be asked: CDN,
        // current server, then Server1.
        QString* bases[] = {&config.CDNPathDir, &config.CurServerPathDir, &config.Server1PathDir};
        for (int i = 0; i < 3; ++i) {
            const QString path = prefix(i) + QStringLiteral("vantel_cfg.xml");
            // Even a signed page that is no document must fail: every body here is signed.
            publishSigned(path, mirrors[i] == Mirror::SendsHtml ? kHtmlPage
                                : mirrors[i] == Mirror::SendsBroken
                                    ? kBrokenDocument
                                    : Document(QStringLiteral("m%1").arg(i + 1)));
            *bases[i] = url(prefix(i));
            // A default fault serves the file normally; only the cases below change it.
            ServerFault fault;
            switch (mirrors[i]) {
            case Mirror::NotFound:
                fault.status = 404;
                break;
            case Mirror::ServerError:
                fault.status = 500;
                break;
            // A Refuses mirror gets a base on a port that refuses connections, so the server never
            // records a request for it. That is why first_refuses lists only /m2/.
            case Mirror::Refuses:
                *bases[i] =
                    QStringLiteral("http://127.0.0.1:%1%2").arg(RefusingPort()).arg(prefix(i));
                break;
            case Mirror::NeverAnswers:
                fault.hang = true;
                break;
            // A late mirror still delivers. This is why only_the_first_answers_late takes m1 even
            // after m2 and m3 were asked and failed.
            case Mirror::AnswersLate:
                fault.delay = std::chrono::milliseconds(1500);
                break;
            case Mirror::Trickles:
                // Fast enough that no wait between bytes is long, far too slow to be a transfer.
                fault.trickle = std::chrono::milliseconds(50);
                break;
            case Mirror::CutsShort:
                fault.closeAfter = 40;
                break;
            case Mirror::Serves:
            case Mirror::SendsHtml:
            case Mirror::SendsBroken:
                break;
            }
            // setFault is called for every path, the default fault included, so each call covers
            // all three mirrors.
            server.setFault(path.toStdString(), fault);
        }
    }

    // Publishes document at path with its signature beside it, signed by key.
    void publishSigned(const QString& path, const QByteArray& document,
                       const MirrorKeyPair* key = nullptr) const {
        publish(path, document);
        // The signature goes at the path plus .sig. The key defaults to the fixture's publisher,
        // whose public key is in keys.
        publish(path + QStringLiteral(".sig"), (key ? key : &publisher)->sign(document));
    }

    // The rows set their own floor; the build's would refuse their small serials.
    ConfigFetchOutcome fetch(std::optional<uint64_t> lowestSerial = std::nullopt) {
        // Each fetch reads the fixture's keys at call time, so a test may change keys before
        // fetching, as SignedConfigTest does.
        ConfigTrust trust;
        trust.keys = keys;
        // A row's nullopt is passed as it is, replacing the default kLowestConfigSerial that
        // ConfigTrust{} carries, as BuildFloorTest checks.
        trust.lowestSerial = lowestSerial;
        return FetchConfiguration(config, lock, trust);
    }

    // This is the state file holding the highest accepted serial. It lives beside the local copy,
    // in folders whose tavo and sirel match the GameName and PlatformName set in SetUp.
    QString stateFile() const {
        return home.documents() + QStringLiteral("/Pelmo_tavo/sirel/vantel_state.txt");
    }

    // This is where a fetched document is written; the tests check when it is deleted and when it
    // is kept.
    QString localCopy() const {
        return home.documents() + QStringLiteral("/Pelmo_tavo/sirel/update_cfg.ini");
    }

    std::vector<std::string> requestedPaths() const {
        std::vector<std::string> paths;
        // The documents asked for; each signature is asked for only after its document.
        for (const RecordedRequest& request : server.requests()) {
            // Signature requests are dropped, so each row's expected list names documents only.
            if (!PathOf(request).ends_with(".sig"))
                paths.push_back(PathOf(request));
        }
        return paths;
    }

    RemoteConfigValues config;
    // ASecondInstanceFetchesNothing first holds another lock with the same name, and the fetch
    // must then report SecondInstance.
    SingleInstanceLock lock{SingleInstanceName(QStringLiteral("tavo"))};
    MirrorKeyPair publisher;
    // The trusted public keys default to the publisher's alone, so a signature made with any other
    // key is refused.
    std::vector<UpdateKey> keys{publisher.publicKey};
};

struct FailoverCase {
    const char* name;
    std::array<Mirror, 3> mirrors;
    int chosen; // index of the mirror that delivers; -1 for none
    // These are the document paths the server must see, in order; a refused connection leaves no
    // entry.
    std::vector<std::string> requested;
};

class ConfigFailoverTest : public ConfigFetchTest,
                           public ::testing::WithParamInterface<FailoverCase> {};

TEST_P(ConfigFailoverTest, TakesTheFirstMirrorThatDeliversAReadableDocument) {
    const FailoverCase& row = GetParam();
    setMirrors(row.mirrors);
    // The copy is taken after setMirrors, so a failed fetch can be checked to leave every field
    // untouched.
    const RemoteConfigValues before = config;
    // The bases are saved before fetching so that chosenPathDir can be compared with the row's
    // mirror; chosen 1, for example, expects the /m2/ base.
    const QString bases[] = {config.CDNPathDir, config.CurServerPathDir, config.Server1PathDir};

    const ConfigFetchOutcome outcome = fetch();

    // The request order shows the failover order, and shows that no later mirror is asked once one
    // delivers.
    EXPECT_EQ(requestedPaths(), row.requested);
    if (row.chosen < 0) {
        EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Failed);
        EXPECT_EQ(outcome.chosenPathDir, QString());
        EXPECT_EQ(config, before);
        // Nothing unreadable is left for a later start to find.
        EXPECT_FALSE(QFileInfo::exists(localCopy()));
        return;
    }
    // Chosen 0, 1 and 2 give the tags m1, m2 and m3, the tag Document wrote into that mirror's
    // body.
    const QString tag = QStringLiteral("m%1").arg(row.chosen + 1);
    EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Fetched);
    EXPECT_EQ(outcome.chosenPathDir, bases[row.chosen]);
    // The offered version and OfficeNet both come from the chosen document, so both carry its tag.
    EXPECT_EQ(outcome.offeredVersion, QStringLiteral("version-") + tag);
    EXPECT_EQ(config.OfficeNet, QStringLiteral("http://office/") + tag);
    // All six addresses are set, so the local copy has done its work.
    EXPECT_FALSE(QFileInfo::exists(localCopy()));
}

// These are the document paths as the server records them, one per mirror.
const std::string kM1 = "/m1/vantel_cfg.xml", kM2 = "/m2/vantel_cfg.xml",
                  kM3 = "/m3/vantel_cfg.xml";

// In none_serves the third mirror refuses connections, so only /m1/ and /m2/ appear among the
// requests.
INSTANTIATE_TEST_SUITE_P(
    Mirrors, ConfigFailoverTest,
    ::testing::Values(
        FailoverCase{"first_serves", {Mirror::Serves, Mirror::Serves, Mirror::Serves}, 0, {kM1}},
        FailoverCase{
            "first_not_found", {Mirror::NotFound, Mirror::Serves, Mirror::Serves}, 1, {kM1, kM2}},
        FailoverCase{"first_refuses", {Mirror::Refuses, Mirror::Serves, Mirror::Serves}, 1, {kM2}},
        FailoverCase{"first_never_answers",
                     {Mirror::NeverAnswers, Mirror::Serves, Mirror::Serves},
                     1,
                     {kM1, kM2}},
        // Asked at the hedging delay while the first still says nothing, the second delivers.
        FailoverCase{"first_never_answers_second_late",
                     {Mirror::NeverAnswers, Mirror::AnswersLate, Mirror::Serves},
                     2,
                     {kM1, kM2, kM3}},
        // A far edge that answers late is no dead mirror: its document is taken.
        FailoverCase{"only_the_first_answers_late",
                     {Mirror::AnswersLate, Mirror::NotFound, Mirror::NotFound},
                     0,
                     {kM1, kM2, kM3}},
        FailoverCase{
            "first_cuts_short", {Mirror::CutsShort, Mirror::Serves, Mirror::Serves}, 1, {kM1, kM2}},
        // An HTML page sent with 200 is no document: the next mirror is asked.
        FailoverCase{
            "first_sends_html", {Mirror::SendsHtml, Mirror::Serves, Mirror::Serves}, 1, {kM1, kM2}},
        FailoverCase{"only_the_last_serves",
                     {Mirror::NotFound, Mirror::ServerError, Mirror::Serves},
                     2,
                     {kM1, kM2, kM3}},
        FailoverCase{"first_sends_broken",
                     {Mirror::SendsBroken, Mirror::Serves, Mirror::Serves},
                     1,
                     {kM1, kM2}},
        FailoverCase{
            "none_serves", {Mirror::NotFound, Mirror::SendsHtml, Mirror::Refuses}, -1, {kM1, kM2}},
        FailoverCase{"last_sends_broken",
                     {Mirror::NotFound, Mirror::NotFound, Mirror::SendsBroken},
                     -1,
                     {kM1, kM2, kM3}}),
    test::CaseName());

// The fixture's own lock must fail while first holds the same name. The fetch must then send no
// request and change nothing.
TEST_F(ConfigFetchTest, ASecondInstanceFetchesNothing) {
    SingleInstanceLock first(SingleInstanceName(QStringLiteral("tavo")));
    ASSERT_TRUE(first.acquire());
    const RemoteConfigValues before = config;

    const ConfigFetchOutcome outcome = fetch();

    EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::SecondInstance);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(config, before);
}

struct LocalCopyCase {
    const char* name;
    QByteArray document;
    // This says whether update_cfg.ini is still on disk after the fetch.
    bool copyStays;
    // This is the version the outcome must report; it is empty when the document is not applied.
    QString offeredVersion;
};

class LocalCopyTest : public ConfigFetchTest,
                      public ::testing::WithParamInterface<LocalCopyCase> {};

TEST_P(LocalCopyTest, StaysOnlyWhileAnAddressIsEmpty) {
    // This replaces m1's document before fetching. m1 serves, so this is the document that gets
    // fetched.
    publishSigned(QStringLiteral("/m1/vantel_cfg.xml"), GetParam().document);
    const ConfigFetchOutcome outcome = fetch();
    EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Fetched);
    EXPECT_EQ(outcome.offeredVersion, GetParam().offeredVersion);
    // every_address_set deletes the copy, and empty_guest_reg keeps it byte for byte.
    // no_office_net deletes it even though nothing was applied.
    EXPECT_EQ(QFileInfo::exists(localCopy()), GetParam().copyStays);
    if (GetParam().copyStays) {
        EXPECT_EQ(ReadFile(localCopy()), GetParam().document);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, LocalCopyTest,
    ::testing::Values(
        LocalCopyCase{"every_address_set", Document("a"), false, "version-a"},
        LocalCopyCase{"empty_guest_reg", Document("b", ""), true, "version-b"},
        // Without OfficeNet nothing is used: the built-in addresses stay, and so no version.
        LocalCopyCase{"no_office_net",
                      "<VantelCfg><VantelNewVersion strversion=\"9\"/></VantelCfg>", false, ""}),
    test::CaseName());

TEST_F(ConfigFetchTest, AnOldCopyIsNeverReadWhenEveryMirrorFails) {
    // A well-formed, tagged copy is planted where a fetched one would go. The failed fetch must
    // not fall back to it.
    ASSERT_TRUE(WriteFile(localCopy(), Document("stale")));
    setMirrors({Mirror::NotFound, Mirror::NotFound, Mirror::NotFound});
    const RemoteConfigValues before = config;

    EXPECT_EQ(fetch().kind, ConfigFetchOutcome::Kind::Failed);
    EXPECT_EQ(config, before);
}

TEST_F(ConfigFetchTest, FailsWithoutADocumentsFolder) {
    // A file where the Documents folder belongs: the folder cannot be had.
    ASSERT_TRUE(WriteFile(home.documents(), "not a folder"));

    // The empty request list shows that the fetch failed before any mirror was asked.
    EXPECT_EQ(fetch().kind, ConfigFetchOutcome::Kind::Failed);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ConfigFetchTest, ATricklingMirrorIsLeftForTheNext) {
    // A total bound far beyond the trickle's length: only the minimum rate can end it.
    NetworkLimits limits = FastLimits();
    limits.downloadTotal = std::chrono::minutes(2);
    SetNetworkLimitsForTesting(limits);
    setMirrors({Mirror::Trickles, Mirror::Serves, Mirror::Serves});

    const ConfigFetchOutcome outcome = fetch();

    EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Fetched);
    // m2's base is CurServerPathDir, so this shows the trickling m1 was abandoned rather than
    // waited out.
    EXPECT_EQ(outcome.chosenPathDir, config.CurServerPathDir);
    EXPECT_EQ(outcome.offeredVersion, QStringLiteral("version-m2"));
}

TEST_F(ConfigFetchTest, ABackslashInTheHomePathIsPartOfAName) {
    // A folder name may hold a backslash on Linux: the copy goes exactly where the path says.
    const QString backslashed = home.path() + QStringLiteral("/a\\b");
    // The backslashed folder is created first and HOME is pointed into it, so Documents lies under
    // a\b.
    ASSERT_TRUE(QDir().mkpath(backslashed));
    qputenv("HOME", backslashed.toUtf8()); // TempHome puts the old value back
    publishSigned(QStringLiteral("/m1/vantel_cfg.xml"), Document("m1", ""));

    const ConfigFetchOutcome outcome = fetch();

    EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Fetched);
    EXPECT_EQ(outcome.offeredVersion, QStringLiteral("version-m1"));
    // GuestReg is empty, so the copy stays where it was written.
    EXPECT_TRUE(QFileInfo::exists(backslashed +
                                  QStringLiteral("/Documents/Pelmo_tavo/sirel/update_cfg.ini")));
    // No folder named a may appear: the backslash must not be read as a separator that splits a\b
    // into a and b.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/a")));
}

// A release element with the given serial and expiry (none: no expires attribute).
QString Release(uint64_t serial, std::optional<int64_t> expires = std::nullopt) {
    // This builds a well-formed element: the serial, a size of 1024 and a 64-character lowercase
    // hex sha256. malformed_release differs from it only by using uppercase hex.
    QString element = QStringLiteral("<VantelRelease serial=\"%1\" size=\"1024\" "
                                     "sha256=\"%2\"")
                          .arg(serial)
                          .arg(QString(64, QLatin1Char('a')));
    // expires is written as seconds since the epoch, as the expired and not_yet_expired rows built
    // from kNow show.
    if (expires)
        element += QStringLiteral(" expires=\"%1\"").arg(*expires);
    return element + QStringLiteral("/>");
}

QByteArray ReleasedDocument(const QString& release) {
    return QStringLiteral("<VantelCfg>\r\n<OfficeNet url=\"http://office/signed\"/>\r\n"
                          "<VantelNewVersion strversion=\"1.0.0.12\"/>\r\n%1\r\n</VantelCfg>\r\n")
        .arg(release)
        .toUtf8();
}

// These are the ways the .sig beside the document is produced: by the publisher, not at all, over
// one extra byte, by a key not in keys, by a second trusted key, or with a newline appended.
enum class Signing { ByPublisher, Missing, OtherBytes, ByStranger, BySecondKey, TooLong };

struct SignedConfigCase {
    const char* name;
    Signing signing;
    QString release;                      // the document's VantelRelease element, or none
    std::optional<uint64_t> serialBefore; // the highest serial accepted before this start
    bool accepted;                        // the player gets the document's addresses
    std::optional<uint64_t> serialAfter;  // what the state file holds afterwards
    std::optional<uint64_t> lowestSerial = {}; // the build's floor
};

class SignedConfigTest : public ConfigFetchTest,
                         public ::testing::WithParamInterface<SignedConfigCase> {};

TEST_P(SignedConfigTest, OnlyASignedCurrentDocumentIsUsed) {
    const SignedConfigCase& row = GetParam();
    // Only m1 serves, so a refused document ends in Failed rather than in another mirror being
    // used.
    setMirrors({Mirror::Serves, Mirror::NotFound, Mirror::NotFound});
    const QByteArray document = ReleasedDocument(row.release);
    const QString path = QStringLiteral("/m1/vantel_cfg.xml");
    const MirrorKeyPair stranger, second;
    // Two keys are trusted, so a signature by either one is accepted and only the stranger's is
    // refused.
    keys = {publisher.publicKey, second.publicKey};
    publish(path, document);
    // setMirrors already published a signature for m1, and it must go so that a Missing row really
    // has none.
    QFile::remove(site() + path + QStringLiteral(".sig"));
    switch (row.signing) {
    case Signing::ByPublisher:
        publish(path + QStringLiteral(".sig"), publisher.sign(document));
        break;
    case Signing::Missing:
        break;
    case Signing::OtherBytes:
        publish(path + QStringLiteral(".sig"), publisher.sign(document + ' '));
        break;
    case Signing::ByStranger:
        publish(path + QStringLiteral(".sig"), stranger.sign(document));
        break;
    case Signing::BySecondKey:
        publish(path + QStringLiteral(".sig"), second.sign(document));
        break;
    case Signing::TooLong:
        publish(path + QStringLiteral(".sig"), publisher.sign(document) + '\n');
        break;
    }
    // A prior serial is written to the state file as if an earlier start had accepted it. The
    // folder is created first because no fetch has made it yet.
    if (row.serialBefore) {
        LauncherState state;
        RaiseHighestAcceptedSerial(state, *row.serialBefore);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(stateFile()).path()));
        ASSERT_TRUE(WriteLauncherState(stateFile(), state));
    }
    const RemoteConfigValues before = config;

    // lowestSerial is empty unless the row sets a floor, so most rows run without one.
    const ConfigFetchOutcome outcome = fetch(row.lowestSerial);

    if (row.accepted) {
        EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Fetched);
        EXPECT_EQ(config.OfficeNet, QStringLiteral("http://office/signed"));
        EXPECT_EQ(outcome.offeredVersion, QStringLiteral("1.0.0.12"));
        // A release is present exactly when the document carries a VantelRelease element.
        EXPECT_EQ(outcome.release.has_value(), !row.release.isEmpty());
    } else {
        // What the player sees: err10001 and the built-in addresses, as after any failed fetch.
        EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Failed);
        EXPECT_EQ(config, before);
        EXPECT_FALSE(outcome.release);
    }
    // Nothing of a refused document is left for a later start to find.
    EXPECT_FALSE(QFileInfo::exists(localCopy()));
    // Only an accepted release raises the stored serial: refused rows keep serialBefore, and an
    // accepted document without a release leaves the file empty.
    EXPECT_EQ(HighestAcceptedSerial(ReadLauncherState(stateFile())), row.serialAfter);
}

// kNow is taken once when the test binary starts, so the expiry times are fixed relative to that
// moment: 60 s in the past for expired and an hour ahead for not_yet_expired.
const int64_t kNow = QDateTime::currentSecsSinceEpoch();

// A serial equal to the stored one is accepted, a lower one is refused, and a higher one is
// accepted and stored. With a floor, the serial must also reach the floor, and a stored serial
// above the floor still wins: 550 against a stored 600 and a floor of 500 is refused.
INSTANTIATE_TEST_SUITE_P(
    Documents, SignedConfigTest,
    ::testing::Values(
        SignedConfigCase{.name = "signed_release",
                         .signing = Signing::ByPublisher,
                         .release = Release(500),
                         .serialBefore = {},
                         .accepted = true,
                         .serialAfter = 500},
        SignedConfigCase{.name = "unsigned",
                         .signing = Signing::Missing,
                         .release = Release(500),
                         .serialBefore = {},
                         .accepted = false,
                         .serialAfter = {}},
        SignedConfigCase{.name = "wrongly_signed",
                         .signing = Signing::OtherBytes,
                         .release = Release(500),
                         .serialBefore = {},
                         .accepted = false,
                         .serialAfter = {}},
        SignedConfigCase{.name = "signed_by_another_key",
                         .signing = Signing::ByStranger,
                         .release = Release(500),
                         .serialBefore = {},
                         .accepted = false,
                         .serialAfter = {}},
        SignedConfigCase{.name = "signature_too_long",
                         .signing = Signing::TooLong,
                         .release = Release(500),
                         .serialBefore = {},
                         .accepted = false,
                         .serialAfter = {}},
        SignedConfigCase{.name = "second_key_accepted",
                         .signing = Signing::BySecondKey,
                         .release = Release(500),
                         .serialBefore = {},
                         .accepted = true,
                         .serialAfter = 500},
        SignedConfigCase{.name = "lower_serial",
                         .signing = Signing::ByPublisher,
                         .release = Release(499),
                         .serialBefore = 500,
                         .accepted = false,
                         .serialAfter = 500},
        SignedConfigCase{.name = "equal_serial",
                         .signing = Signing::ByPublisher,
                         .release = Release(500),
                         .serialBefore = 500,
                         .accepted = true,
                         .serialAfter = 500},
        SignedConfigCase{.name = "higher_serial",
                         .signing = Signing::ByPublisher,
                         .release = Release(501),
                         .serialBefore = 500,
                         .accepted = true,
                         .serialAfter = 501},
        SignedConfigCase{.name = "expired",
                         .signing = Signing::ByPublisher,
                         .release = Release(500, kNow - 60),
                         .serialBefore = {},
                         .accepted = false,
                         .serialAfter = {}},
        SignedConfigCase{.name = "not_yet_expired",
                         .signing = Signing::ByPublisher,
                         .release = Release(500, kNow + 3600),
                         .serialBefore = {},
                         .accepted = true,
                         .serialAfter = 500},
        // A document from before releases were signed cannot replay once one was accepted.
        SignedConfigCase{.name = "no_release_after_a_serial",
                         .signing = Signing::ByPublisher,
                         .release = "",
                         .serialBefore = 500,
                         .accepted = false,
                         .serialAfter = 500},
        SignedConfigCase{.name = "no_release_at_first",
                         .signing = Signing::ByPublisher,
                         .release = "",
                         .serialBefore = {},
                         .accepted = true,
                         .serialAfter = {}},
        // A new or wiped state file does not let a document from before the build back in.
        SignedConfigCase{.name = "below_the_builds_floor_on_a_new_state",
                         .signing = Signing::ByPublisher,
                         .release = Release(499),
                         .serialBefore = {},
                         .accepted = false,
                         .serialAfter = {},
                         .lowestSerial = 500},
        SignedConfigCase{.name = "at_the_builds_floor",
                         .signing = Signing::ByPublisher,
                         .release = Release(500),
                         .serialBefore = {},
                         .accepted = true,
                         .serialAfter = 500,
                         .lowestSerial = 500},
        SignedConfigCase{.name = "no_release_below_a_floor",
                         .signing = Signing::ByPublisher,
                         .release = "",
                         .serialBefore = {},
                         .accepted = false,
                         .serialAfter = {},
                         .lowestSerial = 500},
        SignedConfigCase{.name = "the_state_file_above_the_floor_holds",
                         .signing = Signing::ByPublisher,
                         .release = Release(550),
                         .serialBefore = 600,
                         .accepted = false,
                         .serialAfter = 600,
                         .lowestSerial = 500},
        // A signed document that names its file wrongly binds nothing: refused.
        SignedConfigCase{.name = "malformed_release",
                         .signing = Signing::ByPublisher,
                         .release = QStringLiteral("<VantelRelease serial=\"500\" size=\"1024\" "
                                                   "sha256=\"") +
                                    QString(64, QLatin1Char('A')) + QStringLiteral("\"/>"),
                         .serialBefore = {},
                         .accepted = false,
                         .serialAfter = {}}),
    test::CaseName());

TEST(BuildFloorTest, TheLauncherRefusesDocumentsSignedBeforeItWasBuilt) {
    // Serials are signing times: the floor lies after the first signed releases, and not ahead
    // of the clock (a floor in the future would refuse every document).
    EXPECT_EQ(ConfigTrust{}.lowestSerial, kLowestConfigSerial);
    EXPECT_GT(kLowestConfigSerial, 1'700'000'000u);
    EXPECT_LE(kLowestConfigSerial, uint64_t(QDateTime::currentSecsSinceEpoch()));
}

TEST_F(ConfigFetchTest, AReplayedOlderDocumentFallsThroughToTheNextMirror) {
    LauncherState state;
    RaiseHighestAcceptedSerial(state, 500);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stateFile()).path()));
    ASSERT_TRUE(WriteLauncherState(stateFile(), state));
    // m1 offers 400, below the stored 500, so it is refused just like a failed mirror. m2's 600 is
    // then taken.
    publishSigned(QStringLiteral("/m1/vantel_cfg.xml"), ReleasedDocument(Release(400)));
    publishSigned(QStringLiteral("/m2/vantel_cfg.xml"), ReleasedDocument(Release(600)));

    const ConfigFetchOutcome outcome = fetch();

    EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Fetched);
    EXPECT_EQ(outcome.chosenPathDir, config.CurServerPathDir);
    ASSERT_TRUE(outcome.release);
    EXPECT_EQ(outcome.release->serial, 600u);
    // The stored serial rises from 500 to 600 only because m2's document was accepted.
    EXPECT_EQ(HighestAcceptedSerial(ReadLauncherState(stateFile())), 600u);
}

} // namespace
