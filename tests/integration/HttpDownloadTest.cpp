// The downloads on a real file system and against a real server: the folders a download makes,
// what DownloadToFile sends, and that a local copy is replaced only by a complete 200 answer.
#include "net/HttpDownload.h"

#include "CaseName.h"
#include "NetTestSupport.h"
#include "platform/Folders.h"
#include "RefusingPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// One call to EnsureFolders: the folder to create, the expected result, and a folder that must
// exist afterwards.
struct EnsureCase {
    const char* name;
    QString folder; // under the temporary folder, unless empty
    bool result;
    QString mustBeFolder; // under the temporary folder; empty: nothing to check
};

class EnsureFoldersTest : public ::testing::TestWithParam<EnsureCase> {
protected:
    QTemporaryDir root;
};

TEST_P(EnsureFoldersTest, CreatesEveryMissingLevel) {
    ASSERT_TRUE(test::WriteFile(root.filePath("file"), "x"));
    const EnsureCase& row = GetParam();
    // The empty row passes a null QString rather than the root path, so EnsureFolders sees empty
    // input.
    const QString folder = row.folder.isEmpty() ? QString() : root.path() + '/' + row.folder;
    EXPECT_EQ(EnsureFolders(folder), row.result);
    if (!row.mustBeFolder.isEmpty()) {
        EXPECT_TRUE(QFileInfo(root.filePath(row.mustBeFolder)).isDir());
    }
}

// "a\\b/c" is the path a\b/c, where the backslash is part of a name and not a separator. "a//b"
// must give a/b. "." is the existing root, which must still return true.
INSTANTIATE_TEST_SUITE_P(Folders, EnsureFoldersTest,
                         ::testing::Values(EnsureCase{"empty", "", false, ""},
                                           EnsureCase{"three_new_levels", "a/b/c", true, "a/b/c"},
                                           EnsureCase{"trailing_separator", "a/b/", true, "a/b"},
                                           EnsureCase{"backslash_in_a_name", "a\\b/c", true,
                                                      "a\\b/c"},
                                           EnsureCase{"doubled_separators", "a//b", true, "a/b"},
                                           EnsureCase{"already_there", ".", true, "."}),
                         test::CaseName());

// "file" is a regular file, so "file/sub" cannot be made. EnsureFolders still returns true, and
// the file is left unchanged with nothing created under it.
TEST(EnsureFolders, PassesOverALevelThatCannotBeMade) {
    QTemporaryDir root;
    ASSERT_TRUE(test::WriteFile(root.filePath("file"), "x"));
    EXPECT_TRUE(EnsureFolders(root.filePath("file/sub")));
    EXPECT_TRUE(QFileInfo(root.filePath("file")).isFile());
    EXPECT_FALSE(QFileInfo::exists(root.filePath("file/sub")));
}

// The path the test server publishes the configuration at.
const QString kPath = QStringLiteral("/tavo/config/vantel/zh_cn/vantel_cfg.xml");

class DownloadToFileTest : public NetworkTest {
protected:
    // The local copy lives under Documents, in the same game and platform folders that
    // GameDataFolderTest expects.
    QString local() const {
        return home.documents() + QStringLiteral("/Pelmo_tavo/sirel/update_cfg.ini");
    }
    // Every file in the local copy's folder: a failed download must leave no leftovers.
    QStringList localFolder() const {
        // QDir::Hidden makes dot-named temporary files count as leftovers.
        return QDir(ParentFolderOf(local())).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(DownloadToFileTest, SendsAnHttp10GetUnderTheApplicationsName) {
    publish(kPath, "<VantelCfg/>");
    ASSERT_TRUE(DownloadToFile(url(kPath), local()));

    // Exactly one request is expected: no retry and no extra probe.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& request = requests[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, kPath.toStdString());
    EXPECT_EQ(request.version, "HTTP/1.0");
    EXPECT_EQ(request.userAgent, ApplicationName().toStdString());
    // Always from the server: caches are told off, and no validator could get a 304.
    EXPECT_EQ(request.header("Cache-Control"), "no-cache");
    EXPECT_EQ(request.header("Pragma"), "no-cache");
    // An empty header value means the header was not sent at all.
    EXPECT_EQ(request.header("If-Modified-Since"), "");
    EXPECT_EQ(request.header("If-None-Match"), "");
}

// The default published size, which also sets the drop points: halfway is 10000 bytes.
constexpr qsizetype kDocumentBytes = 20000;
// The limit as a qsizetype, so that it can size a Payload and take part in kLimit + 1 and 2 *
// kLimit.
constexpr qsizetype kLimit = qsizetype(uint64_t(kMaxDownloadedConfigBytes));

struct AnswerCase {
    const char* name;
    ServerFault fault;
    bool result;
    // What the local copy holds afterwards: the new document, its first bytes, or the old copy.
    enum { New, Truncated, Old } holds;
    qsizetype size = kDocumentBytes; // of the published document
};

class DownloadAnswerTest : public DownloadToFileTest,
                           public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DownloadAnswerTest, ReplacesTheCopyOnlyWithACompleteOk) {
    // The old copy differs from any Payload, so the check can tell which one survived.
    const QByteArray document = Payload(GetParam().size);
    const QByteArray old = "<VantelCfg><OfficeNet url=\"old\"/></VantelCfg>";
    publish(kPath, document);
    ASSERT_TRUE(WriteFile(local(), old));
    // The fault applies to kPath only.
    server.setFault(kPath.toStdString(), GetParam().fault);

    EXPECT_EQ(DownloadToFile(url(kPath), local()), GetParam().result);

    switch (GetParam().holds) {
    case AnswerCase::New:
        EXPECT_EQ(ReadFile(local()), document);
        break;
    case AnswerCase::Truncated:
        // With 100 bytes fewer announced than the 20000 sent, the copy holds the first 19900 bytes
        // and the call still reports success.
        EXPECT_EQ(ReadFile(local()), document.left(GetParam().size - 100));
        break;
    case AnswerCase::Old:
        EXPECT_EQ(ReadFile(local()), old);
        break;
    }
    // Whatever the outcome, the folder holds only update_cfg.ini: no temporary file, and no
    // deleted copy.
    EXPECT_EQ(localFolder(), QStringList{QStringLiteral("update_cfg.ini")});
}

// Only a complete 200 is accepted: a 206 fails even with its whole body. closeAfter 0 drops the
// connection before any body byte, and an answer announced as 20100 bytes that brings 20000 is
// incomplete.
INSTANTIATE_TEST_SUITE_P(
    Answers, DownloadAnswerTest,
    ::testing::Values(
        AnswerCase{.name = "ok", .fault = {}, .result = true, .holds = AnswerCase::New},
        AnswerCase{.name = "not_found",
                   .fault = Fault([](auto& f) { f.status = 404; }),
                   .result = false,
                   .holds = AnswerCase::Old},
        AnswerCase{.name = "server_error",
                   .fault = Fault([](auto& f) { f.status = 500; }),
                   .result = false,
                   .holds = AnswerCase::Old},
        AnswerCase{.name = "partial_content",
                   .fault = Fault([](auto& f) { f.status = 206; }),
                   .result = false,
                   .holds = AnswerCase::Old},
        AnswerCase{.name = "drop_before_the_body",
                   .fault = Fault([](auto& f) { f.closeAfter = 0; }),
                   .result = false,
                   .holds = AnswerCase::Old},
        AnswerCase{.name = "drop_halfway",
                   .fault = Fault([](auto& f) { f.closeAfter = kDocumentBytes / 2; }),
                   .result = false,
                   .holds = AnswerCase::Old},
        AnswerCase{.name = "shorter_than_announced",
                   .fault = Fault([](auto& f) { f.announcedLength = kDocumentBytes + 100; }),
                   .result = false,
                   .holds = AnswerCase::Old},
        // The announced length is all that is read; the reader then finds the document cut.
        AnswerCase{.name = "longer_than_announced",
                   .fault = Fault([](auto& f) { f.announcedLength = kDocumentBytes - 100; }),
                   .result = true,
                   .holds = AnswerCase::Truncated},
        AnswerCase{.name = "no_length",
                   .fault = Fault([](auto& f) { f.noLength = true; }),
                   .result = true,
                   .holds = AnswerCase::New},
        AnswerCase{.name = "slow_head",
                   .fault = Fault([](auto& f) { f.delay = std::chrono::milliseconds(200); }),
                   .result = true,
                   .holds = AnswerCase::New},
        // The first byte well after the minimum-rate time (1 s in the test limits): a far edge
        // or a congested line is slow to answer, not dead.
        AnswerCase{.name = "late_head",
                   .fault = Fault([](auto& f) { f.delay = std::chrono::milliseconds(2500); }),
                   .result = true,
                   .holds = AnswerCase::New},
        AnswerCase{.name = "never_answers",
                   .fault = Fault([](auto& f) { f.hang = true; }),
                   .result = false,
                   .holds = AnswerCase::Old},
        // A byte now and then keeps a connection alive but is no transfer: it is given up.
        AnswerCase{.name = "trickles",
                   .fault = Fault([](auto& f) { f.trickle = std::chrono::milliseconds(100); }),
                   .result = false,
                   .holds = AnswerCase::Old},
        // The configuration is at most 1 MiB, whatever the server announces or sends.
        AnswerCase{.name = "exactly_the_limit",
                   .fault = {},
                   .result = true,
                   .holds = AnswerCase::New,
                   .size = kLimit},
        AnswerCase{.name = "announces_more_than_the_limit",
                   .fault = {},
                   .result = false,
                   .holds = AnswerCase::Old,
                   .size = kLimit + 1},
        AnswerCase{.name = "grows_past_the_limit_without_length",
                   .fault = Fault([](auto& f) { f.noLength = true; }),
                   .result = false,
                   .holds = AnswerCase::Old,
                   .size = 2 * kLimit}),
    test::CaseName());

// After the 404, neither new nor new/levels may exist. Once the fault is cleared, the same call
// makes both levels and writes the file.
TEST_F(DownloadToFileTest, MakesTheFoldersOnlyForAnOk) {
    publish(kPath, "<VantelCfg/>");
    const QString target = home.path() + QStringLiteral("/new/levels/update_cfg.ini");

    server.setFault(kPath.toStdString(), Fault([](auto& f) { f.status = 404; }));
    EXPECT_FALSE(DownloadToFile(url(kPath), target));
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/new")));

    server.clearFaults();
    EXPECT_TRUE(DownloadToFile(url(kPath), target));
    EXPECT_EQ(ReadFile(target), "<VantelCfg/>");
}

TEST_F(DownloadToFileTest, ReplacesALinkAtTheLocalPathInsteadOfWritingThroughIt) {
    publish(kPath, "<VantelCfg/>");
    const QString victim = home.path() + QStringLiteral("/precious.txt");
    ASSERT_TRUE(WriteFile(victim, "the player's own file"));
    // The link must exist before the download, so its folder is made first.
    ASSERT_TRUE(QDir().mkpath(ParentFolderOf(local())));
    ASSERT_TRUE(QFile::link(victim, local()));

    // The download replaces the link itself with a regular file, and the linked file keeps its
    // content.
    ASSERT_TRUE(DownloadToFile(url(kPath), local()));

    EXPECT_EQ(ReadFile(victim), "the player's own file");
    EXPECT_FALSE(QFileInfo(local()).isSymLink());
    EXPECT_EQ(ReadFile(local()), "<VantelCfg/>");
    EXPECT_EQ(localFolder(), QStringList{QStringLiteral("update_cfg.ini")});
}

TEST_F(DownloadToFileTest, GoesThroughTheProxyTheEnvironmentNames) {
    // The demo server as the proxy: a proxied request names the whole address.
    qputenv("http_proxy", QByteArray::fromStdString(server.baseUrl()));
    (void)DownloadToFile(url(kPath), local()); // what matters is where the request went
    // The environment is process-wide, so the proxy is unset right away, before later tests in
    // this process run.
    qunsetenv("http_proxy");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The recorded target is the whole address, which shows the request went to the proxy.
    EXPECT_EQ(QString::fromStdString(requests[0].target), url(kPath));
}

TEST_F(DownloadToFileTest, RefusedConnectionFailsWithoutTouchingTheCopy) {
    ASSERT_TRUE(WriteFile(local(), "old"));
    const QString refused =
        QStringLiteral("http://127.0.0.1:%1/vantel_cfg.xml").arg(RefusingPort());
    // A refused connection leaves the old copy as it was.
    EXPECT_FALSE(DownloadToFile(refused, local()));
    EXPECT_EQ(ReadFile(local()), "old");
}

// A file: address, an ftp: address, a bare name and an empty text are each refused, and no target
// file appears. The file: case would otherwise copy the secret.
TEST_F(DownloadToFileTest, FetchesOnlyWebAddresses) {
    ASSERT_TRUE(WriteFile(home.path() + QStringLiteral("/secret"), "secret"));
    const QString target = home.path() + QStringLiteral("/copy");
    for (const QString& address :
         {QStringLiteral("file://") + home.path() + QStringLiteral("/secret"),
          QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("vantel_cfg.xml"), QString()}) {
        EXPECT_FALSE(DownloadToFile(address, target)) << address.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target)) << address.toStdString();
    }
}

// A chain of redirects: how many come before the document, and an optional last target that
// replaces the document's address.
struct RedirectCase {
    const char* name;
    int hops;        // redirects before the document
    QString lastHop; // where the last redirect leads instead of the document, when set
    bool result;
};

class DownloadRedirectTest : public DownloadToFileTest,
                             public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(DownloadRedirectTest, FollowsUpToFiveToWebAddressesOnly) {
    const RedirectCase& row = GetParam();
    // /hop0 -> /hop1 -> ... -> /hop<hops>, which holds the document.
    const QByteArray document = "<VantelCfg/>";
    const auto hop = [](int i) { return QStringLiteral("/hop%1").arg(i); };
    publish(hop(row.hops), document);
    ASSERT_TRUE(WriteFile(home.path() + QStringLiteral("/secret"), "secret"));
    // Each /hop<i> redirects to /hop<i+1>. With hops 2, the chain is /hop0 to /hop1 to /hop2,
    // which holds the document.
    for (int i = 0; i < row.hops; ++i) {
        const bool last = i + 1 == row.hops;
        const QString location =
            last && !row.lastHop.isEmpty()
                ? QString(row.lastHop).replace(QStringLiteral("HOME"), home.path())
                : url(hop(i + 1));
        server.setFault(hop(i).toStdString(),
                        Fault([&](auto& f) { f.redirectTo = location.toStdString(); }));
    }
    ASSERT_TRUE(WriteFile(local(), "old"));

    EXPECT_EQ(DownloadToFile(url(hop(0)), local()), row.result);
    // On failure the copy still holds "old".
    EXPECT_EQ(ReadFile(local()), row.result ? document : QByteArray("old"));
    EXPECT_EQ(localFolder(), QStringList{QStringLiteral("update_cfg.ini")});
}

// One and five redirects succeed, and six fail. A redirect to file: or ftp: fails even as the only
// hop.
INSTANTIATE_TEST_SUITE_P(
    Redirects, DownloadRedirectTest,
    ::testing::Values(RedirectCase{"one", 1, {}, true}, RedirectCase{"five", 5, {}, true},
                      RedirectCase{"six", 6, {}, false},
                      RedirectCase{"to_a_file", 1, QStringLiteral("file://HOME/secret"), false},
                      RedirectCase{"to_ftp", 1, QStringLiteral("ftp://127.0.0.1/secret"), false}),
    test::CaseName());

} // namespace
