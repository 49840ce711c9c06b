// The real vantel-demo-server process and a process named like the launcher: the request line
// and agent of the configuration download as they travel between two programs.
#include "NetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vantel::test;

namespace {

const QString kMirror = QStringLiteral("/tavo/config/vantel/zh_cn/");

class DemoServerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFile(dir.filePath("mirror/vantel_cfg.xml"), "<VantelCfg/>"));
        server.setProgram(QStringLiteral(VANTEL_DEMO_SERVER));
        server.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                             QStringLiteral("--mount"), kMirror + '=' + dir.filePath("mirror"),
                             QStringLiteral("--log"), dir.filePath("requests.log")});
        server.start();
        ASSERT_TRUE(server.waitForStarted());
        // Ready once it says where it listens.
        const QRegularExpression ready(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$"));
        QString line;
        while (!line.contains(QStringLiteral("listening")) && server.waitForReadyRead(10000))
            line = QString::fromUtf8(server.readLine()).trimmed();
        const auto match = ready.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        base = QStringLiteral("http://127.0.0.1:") + match.captured(1);

        // The probe under the launcher's file name, so its agent is the launcher's.
        launcher = dir.filePath("bin/vantel");
        ASSERT_TRUE(QDir().mkpath(dir.filePath("bin")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTEL_FETCH_PROBE), launcher));
    }
    void TearDown() override {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished();
        }
    }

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

    server.terminate();
    ASSERT_TRUE(server.waitForFinished());
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_EQ(ReadFile(dir.filePath("requests.log")),
              "GET " + kMirror.toUtf8() + "vantel_cfg.xml HTTP/1.0 agent=\"vantel\"\n");
}

TEST_F(DemoServerProcessTest, FaultsAreSwitchedOverItsControlAddress) {
    const auto control = [this](const QString& request) {
        return QProcess::execute(QStringLiteral("curl"),
                                 {QStringLiteral("-sf"), QStringLiteral("-o"),
                                  QStringLiteral("/dev/null"), QStringLiteral("-d"), QString(),
                                  base + request});
    };
    ASSERT_EQ(control(QStringLiteral("/__fault?path=") + kMirror +
                      QStringLiteral("vantel_cfg.xml&status=404")),
              0);
    EXPECT_EQ(fetch(), 1);
    ASSERT_EQ(control(QStringLiteral("/__reset")), 0);
    EXPECT_EQ(fetch(), 0);
}

} // namespace
