// FetchConfiguration against real mirrors: order, failover, what is read and what stays on disk.
#include "launcher/ConfigFetch.h"

#include "CaseName.h"
#include "config/RemoteConfig.h"
#include "NetTestSupport.h"
#include "platform/SingleInstance.h"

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

enum class Mirror {
    Serves,
    NotFound,
    ServerError,
    Refuses,
    NeverAnswers,
    Trickles,
    SendsHtml,
    SendsBroken,
    CutsShort
};

class ConfigFetchTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        config.GameName = QStringLiteral("tavo");
        config.PlatformName = QStringLiteral("sirel");
        for (QString* address : {&config.OfficeNet, &config.PayCenter, &config.GameForum,
                                 &config.CustomSystem, &config.GuestReg, &config.VantelMain})
            *address = QStringLiteral("http://built-in/");
        setMirrors({Mirror::Serves, Mirror::Serves, Mirror::Serves});
    }

    static QString prefix(int mirror) { return QStringLiteral("/m%1/").arg(mirror + 1); }

    // Publishes a document on each mirror (tagged m1, m2, m3) and sets how each answers.
    void setMirrors(const std::array<Mirror, 3>& mirrors) {
        QString* bases[] = {&config.CDNPathDir, &config.CurServerPathDir, &config.Server1PathDir};
        for (int i = 0; i < 3; ++i) {
            const QString path = prefix(i) + QStringLiteral("vantel_cfg.xml");
            publish(path, mirrors[i] == Mirror::SendsHtml ? kHtmlPage
                          : mirrors[i] == Mirror::SendsBroken
                              ? kBrokenDocument
                              : Document(QStringLiteral("m%1").arg(i + 1)));
            *bases[i] = url(prefix(i));
            ServerFault fault;
            switch (mirrors[i]) {
            case Mirror::NotFound:
                fault.status = 404;
                break;
            case Mirror::ServerError:
                fault.status = 500;
                break;
            case Mirror::Refuses:
                *bases[i] =
                    QStringLiteral("http://127.0.0.1:%1%2").arg(RefusingPort()).arg(prefix(i));
                break;
            case Mirror::NeverAnswers:
                fault.hang = true;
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
            server.setFault(path.toStdString(), fault);
        }
    }

    QString localCopy() const {
        return home.documents() + QStringLiteral("/Pelmo_tavo/sirel/update_cfg.ini");
    }

    std::vector<std::string> requestedPaths() const {
        std::vector<std::string> paths;
        for (const RecordedRequest& request : server.requests())
            paths.push_back(PathOf(request));
        return paths;
    }

    RemoteConfigValues config;
    SingleInstanceLock lock{SingleInstanceName(QStringLiteral("tavo"))};
};

struct FailoverCase {
    const char* name;
    std::array<Mirror, 3> mirrors;
    int chosen; // index of the mirror that delivers; -1 for none
    std::vector<std::string> requested;
};

class ConfigFailoverTest : public ConfigFetchTest,
                           public ::testing::WithParamInterface<FailoverCase> {};

TEST_P(ConfigFailoverTest, TakesTheFirstMirrorThatDeliversAReadableDocument) {
    const FailoverCase& row = GetParam();
    setMirrors(row.mirrors);
    const RemoteConfigValues before = config;
    const QString bases[] = {config.CDNPathDir, config.CurServerPathDir, config.Server1PathDir};

    const ConfigFetchOutcome outcome = FetchConfiguration(config, lock);

    EXPECT_EQ(requestedPaths(), row.requested);
    if (row.chosen < 0) {
        EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Failed);
        EXPECT_EQ(outcome.chosenPathDir, QString());
        EXPECT_EQ(config, before);
        // Nothing unreadable is left for a later start to find.
        EXPECT_FALSE(QFileInfo::exists(localCopy()));
        return;
    }
    const QString tag = QStringLiteral("m%1").arg(row.chosen + 1);
    EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Fetched);
    EXPECT_EQ(outcome.chosenPathDir, bases[row.chosen]);
    EXPECT_EQ(outcome.offeredVersion, QStringLiteral("version-") + tag);
    EXPECT_EQ(config.OfficeNet, QStringLiteral("http://office/") + tag);
    // All six addresses are set, so the local copy has done its work.
    EXPECT_FALSE(QFileInfo::exists(localCopy()));
}

const std::string kM1 = "/m1/vantel_cfg.xml", kM2 = "/m2/vantel_cfg.xml",
                  kM3 = "/m3/vantel_cfg.xml";

INSTANTIATE_TEST_SUITE_P(
    Mirrors, ConfigFailoverTest,
    ::testing::Values(
        FailoverCase{"FirstServes", {Mirror::Serves, Mirror::Serves, Mirror::Serves}, 0, {kM1}},
        FailoverCase{
            "FirstNotFound", {Mirror::NotFound, Mirror::Serves, Mirror::Serves}, 1, {kM1, kM2}},
        FailoverCase{"FirstRefuses", {Mirror::Refuses, Mirror::Serves, Mirror::Serves}, 1, {kM2}},
        FailoverCase{"FirstNeverAnswers",
                     {Mirror::NeverAnswers, Mirror::Serves, Mirror::Serves},
                     1,
                     {kM1, kM2}},
        FailoverCase{
            "FirstCutsShort", {Mirror::CutsShort, Mirror::Serves, Mirror::Serves}, 1, {kM1, kM2}},
        // An HTML page sent with 200 is no document: the next mirror is asked.
        FailoverCase{
            "FirstSendsHtml", {Mirror::SendsHtml, Mirror::Serves, Mirror::Serves}, 1, {kM1, kM2}},
        FailoverCase{"OnlyTheLastServes",
                     {Mirror::NotFound, Mirror::ServerError, Mirror::Serves},
                     2,
                     {kM1, kM2, kM3}},
        FailoverCase{"FirstSendsBroken",
                     {Mirror::SendsBroken, Mirror::Serves, Mirror::Serves},
                     1,
                     {kM1, kM2}},
        FailoverCase{
            "NoneServes", {Mirror::NotFound, Mirror::SendsHtml, Mirror::Refuses}, -1, {kM1, kM2}},
        FailoverCase{"LastSendsBroken",
                     {Mirror::NotFound, Mirror::NotFound, Mirror::SendsBroken},
                     -1,
                     {kM1, kM2, kM3}}),
    test::CaseName());

TEST_F(ConfigFetchTest, ASecondInstanceFetchesNothing) {
    SingleInstanceLock first(SingleInstanceName(QStringLiteral("tavo")));
    ASSERT_TRUE(first.acquire());
    const RemoteConfigValues before = config;

    const ConfigFetchOutcome outcome = FetchConfiguration(config, lock);

    EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::SecondInstance);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(config, before);
}

struct LocalCopyCase {
    const char* name;
    QByteArray document;
    bool copyStays;
    QString offeredVersion;
};

class LocalCopyTest : public ConfigFetchTest,
                      public ::testing::WithParamInterface<LocalCopyCase> {};

TEST_P(LocalCopyTest, StaysOnlyWhileAnAddressIsEmpty) {
    publish(QStringLiteral("/m1/vantel_cfg.xml"), GetParam().document);
    const ConfigFetchOutcome outcome = FetchConfiguration(config, lock);
    EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Fetched);
    EXPECT_EQ(outcome.offeredVersion, GetParam().offeredVersion);
    EXPECT_EQ(QFileInfo::exists(localCopy()), GetParam().copyStays);
    if (GetParam().copyStays) {
        EXPECT_EQ(ReadFile(localCopy()), GetParam().document);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, LocalCopyTest,
    ::testing::Values(
        LocalCopyCase{"EveryAddressSet", Document("a"), false, "version-a"},
        LocalCopyCase{"EmptyGuestReg", Document("b", ""), true, "version-b"},
        // Without OfficeNet nothing is used: the built-in addresses stay, and so no version.
        LocalCopyCase{"NoOfficeNet", "<VantelCfg><VantelNewVersion strversion=\"9\"/></VantelCfg>",
                      false, ""}),
    test::CaseName());

TEST_F(ConfigFetchTest, AnOldCopyIsNeverReadWhenEveryMirrorFails) {
    ASSERT_TRUE(WriteFile(localCopy(), Document("stale")));
    setMirrors({Mirror::NotFound, Mirror::NotFound, Mirror::NotFound});
    const RemoteConfigValues before = config;

    EXPECT_EQ(FetchConfiguration(config, lock).kind, ConfigFetchOutcome::Kind::Failed);
    EXPECT_EQ(config, before);
}

TEST_F(ConfigFetchTest, FailsWithoutADocumentsFolder) {
    // A file where the Documents folder belongs: the folder cannot be had.
    ASSERT_TRUE(WriteFile(home.documents(), "not a folder"));

    EXPECT_EQ(FetchConfiguration(config, lock).kind, ConfigFetchOutcome::Kind::Failed);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ConfigFetchTest, ATricklingMirrorIsLeftForTheNext) {
    // A total bound far beyond the trickle's length: only the minimum rate can end it.
    NetworkLimits limits = FastLimits();
    limits.downloadTotal = std::chrono::minutes(2);
    SetNetworkLimitsForTesting(limits);
    setMirrors({Mirror::Trickles, Mirror::Serves, Mirror::Serves});

    const ConfigFetchOutcome outcome = FetchConfiguration(config, lock);

    EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Fetched);
    EXPECT_EQ(outcome.chosenPathDir, config.CurServerPathDir);
    EXPECT_EQ(outcome.offeredVersion, QStringLiteral("version-m2"));
}

TEST_F(ConfigFetchTest, ABackslashInTheHomePathIsPartOfAName) {
    // A folder name may hold a backslash on Linux: the copy goes exactly where the path says.
    const QString backslashed = home.path() + QStringLiteral("/a\\b");
    ASSERT_TRUE(QDir().mkpath(backslashed));
    qputenv("HOME", backslashed.toUtf8()); // TempHome puts the old value back
    publish(QStringLiteral("/m1/vantel_cfg.xml"), Document("m1", ""));

    const ConfigFetchOutcome outcome = FetchConfiguration(config, lock);

    EXPECT_EQ(outcome.kind, ConfigFetchOutcome::Kind::Fetched);
    EXPECT_EQ(outcome.offeredVersion, QStringLiteral("version-m1"));
    // GuestReg is empty, so the copy stays where it was written.
    EXPECT_TRUE(
        QFileInfo::exists(backslashed + QStringLiteral("/Documents/Pelmo_tavo/sirel/update_cfg.ini")));
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/a")));
}

} // namespace
