// The real vantel-demo-server process and a process named like the launcher: the request line
// and agent of the configuration download as they travel between two programs. And what the
// demo server will hand out at all: only files inside its mounts.
#include "CaseName.h"
#include "DemoServer.h"
#include "TempHome.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/socket.h>
#include <unistd.h>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// Mount point of the mirror folder on the server; it is both the prefix of every file address
// built below and the path the request log must show.
const QString kMirror = QStringLiteral("/tavo/config/vantel/zh_cn/");

// Runs the demo server as a separate process, with the temporary mirror folder mounted at the
// mount point and every request logged to a file. Each test starts from a fresh server on a port
// the system picks.
class DemoServerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mirror file is written before the server starts, so that the very first fetch finds
        // it.
        ASSERT_TRUE(WriteFile(dir.filePath("mirror/vantel_cfg.xml"), "<VantelCfg/>"));
        // The probe under the launcher's file name, so its agent is the launcher's.
        launcher = dir.filePath("bin/vantel");
        ASSERT_TRUE(QDir().mkpath(dir.filePath("bin")));
        // The probe program is copied rather than linked, so the program runs under the name
        // bin/vantel.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTEL_FETCH_PROBE), launcher));
        start({});
    }

    void start(const QStringList& extraArguments) {
        server.setProgram(QStringLiteral(VANTEL_DEMO_SERVER));
        server.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                        QStringLiteral("--mount"),
                                        kMirror + '=' + dir.filePath("mirror"),
                                        QStringLiteral("--log"), dir.filePath("requests.log")} +
                            extraArguments);
        server.start();
        ASSERT_TRUE(server.waitForStarted());
        // Ready once it says where it listens.
        const QRegularExpression ready(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$"));
        QString line;
        // Each pass reads one line. The loop ends at the first line mentioning "listening", or
        // when nothing arrives for 10 seconds, in which case the last line read fails the match
        // below and is printed with the failure.
        while (!line.contains(QStringLiteral("listening")) && server.waitForReadyRead(10000))
            line = QString::fromUtf8(server.readLine()).trimmed();
        const auto match = ready.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        base = QStringLiteral("http://127.0.0.1:") + match.captured(1);
    }
    // Every test ends with the server stopped, including when a test has already stopped it.
    void TearDown() override { stop(); }

    // Checking the state first makes a second stop a no-op. On Unix, terminate sends SIGTERM, and
    // the wait keeps the next start from racing the old process.
    void stop() {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished();
        }
    }

    // Restarts the server with more arguments.
    void restart(const QStringList& extraArguments) {
        // The old server goes away first, so the new one gets a new port, and base is overwritten
        // by start.
        stop();
        start(extraArguments);
    }

    // curl's exit code: with -f any HTTP error status gives a non-zero code, and the empty -d
    // turns the request into a POST. The answer body is thrown away.
    int control(const QString& request) {
        return QProcess::execute(QStringLiteral("curl"),
                                 {QStringLiteral("-sf"), QStringLiteral("-o"),
                                  QStringLiteral("/dev/null"), QStringLiteral("-d"), QString(),
                                  base + request});
    }

    // The probe's exit code. The tests rely on 0 after a successful download and on 1 when the
    // server answers 404.
    int fetch() {
        return QProcess::execute(launcher, {base + kMirror + QStringLiteral("vantel_cfg.xml"),
                                            dir.filePath("copy/update_cfg.ini")});
    }

    QTemporaryDir dir;
    QProcess server;
    QString base;
    QString launcher;
};

TEST_F(DemoServerProcessTest, ConfigurationRequestIsAnHttp10GetFromVantel) {
    EXPECT_EQ(fetch(), 0);
    EXPECT_EQ(ReadFile(dir.filePath("copy/update_cfg.ini")), "<VantelCfg/>");

    // The server is stopped first. It must end normally with code 0 on SIGTERM before its log is
    // compared with exactly one request line.
    server.terminate();
    ASSERT_TRUE(server.waitForFinished());
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_EQ(ReadFile(dir.filePath("requests.log")),
              "GET " + kMirror.toUtf8() + "vantel_cfg.xml HTTP/1.0 agent=\"vantel\"\n");
}

// Without --faults the control address answers with an error, so curl fails and the fetch is
// untouched. With --faults, a 404 fault makes the probe exit with 1 until /__reset clears all
// faults.
TEST_F(DemoServerProcessTest, FaultsAreSwitchedOverItsControlAddressOnlyWhenAskedFor) {
    const QString fault =
        QStringLiteral("/__fault?path=") + kMirror + QStringLiteral("vantel_cfg.xml&status=404");
    EXPECT_NE(control(fault), 0) << "no control address without --faults";
    EXPECT_EQ(fetch(), 0);

    restart({QStringLiteral("--faults")});
    ASSERT_EQ(control(QStringLiteral("/__fault?path=") + kMirror +
                      QStringLiteral("vantel_cfg.xml&status=404")),
              0);
    EXPECT_EQ(fetch(), 1);
    ASSERT_EQ(control(QStringLiteral("/__reset")), 0);
    EXPECT_EQ(fetch(), 0);
}

// What curl prints for url with the extra arguments.
QByteArray CurlOutput(const QStringList& arguments) {
    // With -s curl prints only the body (or, with -i, headers and body). If it takes longer than
    // 10 seconds, whatever it has printed so far is returned.
    QProcess curl;
    curl.start(QStringLiteral("curl"), QStringList{QStringLiteral("-s")} + arguments);
    curl.waitForFinished(10000);
    return curl.readAllStandardOutput();
}

// The file "<VantelCfg/>" is 12 bytes. The stats counter adds up body bytes sent for the path
// across requests; header bytes are not counted.
TEST_F(DemoServerProcessTest, AnswersARangeAndCountsTheBytesItSent) {
    restart({QStringLiteral("--faults")});
    const QString file = kMirror + QStringLiteral("vantel_cfg.xml");
    const QString stats = base + QStringLiteral("/__stats?path=") + file;
    // Range 4- is bytes 4 to 11, "telCfg/>": 8 bytes, so the counter reads 8.
    EXPECT_EQ(CurlOutput({QStringLiteral("-r"), QStringLiteral("4-"), base + file}), "telCfg/>");
    EXPECT_EQ(CurlOutput({stats}), "8\n");

    // A mirror that ignores ranges sends the whole file again.
    ASSERT_EQ(control(QStringLiteral("/__fault?path=") + file + QStringLiteral("&ignore_range=1")),
              0);
    EXPECT_EQ(CurlOutput({QStringLiteral("-r"), QStringLiteral("4-"), base + file}),
              "<VantelCfg/>");
    // The whole 12-byte file is sent despite the range: 8 + 12 = 20.
    EXPECT_EQ(CurlOutput({stats}), "20\n");

    // A mirror that slices ranges answers each with at most that many bytes, and says where the
    // slice ends.
    ASSERT_EQ(control(QStringLiteral("/__fault?path=") + file + QStringLiteral("&slice=3")), 0);
    const QByteArray sliced =
        CurlOutput({QStringLiteral("-i"), QStringLiteral("-r"), QStringLiteral("4-"), base + file});
    // Slice 3 cuts the range 4- down to bytes 4 to 6 of 12, which is "tel".
    EXPECT_TRUE(sliced.contains("Content-Range: bytes 4-6/12\r\n")) << sliced.toStdString();
    EXPECT_TRUE(sliced.endsWith("\r\n\r\ntel")) << sliced.toStdString();
    // Only the 3 sliced body bytes count, even though -i also printed the headers: 20 + 3 = 23.
    EXPECT_EQ(CurlOutput({stats}), "23\n");
    ASSERT_EQ(control(QStringLiteral("/__reset")), 0);
    // /__reset clears the counter as well as the faults.
    EXPECT_EQ(CurlOutput({stats}), "0\n");
}

// The status line's code of a GET sent exactly as given (no client tidies the path).
int StatusOfRawGet(int port, const std::string& target) {
    // Speaks HTTP over a plain socket so that paths like "//etc/passwd" or "/../x" reach the
    // server unchanged. Returns -1 when connecting or sending fails, or when no status code can be
    // read.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return -1;
    // An HTTP/1.0 request with no headers, so nothing but the request line identifies the file.
    const std::string request = "GET " + target + " HTTP/1.0\r\n\r\n";
    if (::send(fd, request.data(), request.size(), 0) != ssize_t(request.size())) {
        ::close(fd);
        return -1;
    }
    // One byte is kept back so the buffer always ends in a NUL for sscanf. 63 bytes are enough for
    // any status line. Reading stops when the buffer is full or the peer closes or fails.
    char head[64] = {};
    size_t got = 0;
    while (got < sizeof head - 1) {
        const ssize_t n = ::recv(fd, head + got, sizeof head - 1 - got, 0);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    int status = -1;
    // %*s skips the protocol version, so "HTTP/1.0 404 Not Found" yields 404. If the text does not
    // match, status keeps -1.
    std::sscanf(head, "HTTP/%*s %d", &status);
    return status;
}

struct PathCase {
    const char* name;
    std::string target; // "SECRET" stands for the absolute path of a file outside the mounts
    int status;
};

// Uses the in-process DemoServer rather than the separate program, so mounts can be set up
// directly before it starts.
class DemoServerPathTest : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        // <dir>/site is mounted at "/" and at "/mount/"; <dir>/secret lies beside it.
        ASSERT_TRUE(WriteFile(dir.filePath("site/page.html"), "page"));
        ASSERT_TRUE(WriteFile(dir.filePath("site/sub/index.html"), "index"));
        ASSERT_TRUE(WriteFile(dir.filePath("secret/key.txt"), "secret"));
        // QFile::link creates its second argument pointing at its first. out.txt and outdir lead
        // out of the mount, while in.html stays inside it.
        ASSERT_TRUE(QFile::link(dir.filePath("secret/key.txt"), dir.filePath("site/out.txt")));
        ASSERT_TRUE(QFile::link(dir.filePath("secret"), dir.filePath("site/outdir")));
        ASSERT_TRUE(QFile::link(dir.filePath("site/page.html"), dir.filePath("site/in.html")));
        // The same folder is mounted twice, so every path case can be tried both at the root mount
        // and after a prefix.
        server.mount("/", dir.filePath("site").toStdString());
        server.mount("/mount/", dir.filePath("site").toStdString());
        ASSERT_TRUE(server.start());
    }

    QTemporaryDir dir;
    DemoServer server;
};

// The absolute secret path begins with '/'. For example, "/SECRET" becomes
// "//tmp/…/secret/key.txt", which is a doubled separator followed by a real file.
TEST_P(DemoServerPathTest, ServesOnlyFilesInsideItsMounts) {
    std::string target = GetParam().target;
    if (const auto at = target.find("SECRET"); at != std::string::npos)
        target.replace(at, 6, dir.filePath("secret/key.txt").toStdString());
    EXPECT_EQ(StatusOfRawGet(server.port(), target), GetParam().status) << target;
}

// Only a plain file, a folder's index, a second mount and a link that stays inside get 200. Empty
// segments, parent steps (encoded or not) and links that leave the mount get 404, even when the
// file exists.
INSTANTIATE_TEST_SUITE_P(
    Paths, DemoServerPathTest,
    ::testing::Values(PathCase{"file", "/page.html", 200}, PathCase{"folder_index", "/sub/", 200},
                      PathCase{"under_a_second_mount", "/mount/page.html", 200},
                      PathCase{"symlink_inside", "/in.html", 200},
                      PathCase{"absolute_path_at_the_root", "/SECRET", 404},
                      PathCase{"absolute_path_after_a_mount", "/mount/SECRET", 404},
                      PathCase{"system_file_at_the_root", "//etc/passwd", 404},
                      PathCase{"system_file_after_a_mount", "/mount//etc/passwd", 404},
                      PathCase{"empty_segment_inside", "/sub//index.html", 404},
                      PathCase{"parent_steps", "/../secret/key.txt", 404},
                      PathCase{"encoded_parent_steps", "/%2e%2e/secret/key.txt", 404},
                      PathCase{"symlink_leaving", "/out.txt", 404},
                      PathCase{"symlinked_folder_leaving", "/outdir/key.txt", 404}),
    test::CaseName());

TEST(DemoServerAddress, ListensOnLoopbackUnlessToldOtherwise) {
    DemoServer server;
    ASSERT_TRUE(server.start());
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()));
}

} // namespace
