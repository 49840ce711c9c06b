// The update killed with SIGKILL at each of its steps: whenever it dies, the launcher's path
// holds a complete executable that starts. The update runs in a process of its own (the step
// probe), against a real mirror, with a real signed build.
#include "CaseName.h"
#include "MirrorSigning.h"
#include "NetTestSupport.h"
#include "ProcessTools.h"
#include "update/ExecutableSwap.h"
#include "update/PartialDownload.h"

#include <csignal>
#include <iostream>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

const QString kBase = QStringLiteral("/tavo/config/vantel/zh_cn/");
const QByteArray kOldBuild = "#!/bin/sh\necho old\n";

enum class AtPath { Old, New };

struct KillCase {
    const char* name;
    const char* step; // where the probe is killed
    AtPath atPath;    // which build the launcher's path must hold afterwards
    bool oldKept;     // whether "vantel.old" holds the old build
};

class UpdateKillTest : public NetworkTest, public ::testing::WithParamInterface<KillCase> {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        if (!signer)
            GTEST_SKIP() << "the build's update key was given by a publisher: no secret to sign";
        // The new build: a real executable, padded so that its download takes many reads
        // (bytes after the end of an ELF file do not change what it runs).
        newBuild = ReadFile(QStringLiteral(VANTEL_STILLBORN_BUILD));
        ASSERT_FALSE(newBuild.isEmpty());
        newBuild += QByteArray(4 * 1024 * 1024, '\0');
        publish(kBase + QStringLiteral("vantel"), newBuild);
        publish(kBase + QStringLiteral("vantel.sig"), signer->sign(newBuild));

        folder = home.path() + QStringLiteral("/Games Dir");
        running = folder + QStringLiteral("/vantel");
        ASSERT_TRUE(WriteFile(running, kOldBuild));
        ASSERT_TRUE(QFile::setPermissions(running, QFile::permissions(running) | QFile::ExeOwner |
                                                       QFile::ExeGroup | QFile::ExeOther));
    }

    // Runs the file at path as a player's shortcut would, and returns what it printed; empty
    // when it does not start or fails.
    static QByteArray Run(const QString& path) {
        QProcess process;
        process.start(path, {});
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return {};
        return process.readAllStandardOutput();
    }

    QString listing() const {
        QStringList lines;
        for (const QFileInfo& entry :
             QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            lines << QStringLiteral("%1 (%2 bytes)").arg(entry.fileName()).arg(entry.size());
        return lines.join(QStringLiteral(", "));
    }

    const std::optional<MirrorKeyPair> signer = BuildKeyPair();
    QByteArray newBuild;
    QString folder, running;
};

TEST_P(UpdateKillTest, TheLaunchersPathAlwaysHoldsAnExecutableThatStarts) {
    const KillCase& row = GetParam();
    QProcess probe;
    probe.setProgram(QStringLiteral(VANTEL_UPDATE_STEP_PROBE));
    probe.setArguments(
        {url(kBase), running, QString::fromLatin1(row.step), QString::number(newBuild.size()),
         QString::fromLatin1(
             QCryptographicHash::hash(newBuild, QCryptographicHash::Sha256).toHex())});
    probe.start();
    ASSERT_TRUE(probe.waitForStarted(10000));
    QByteArray printed;
    ASSERT_TRUE(WaitFor(
        [&] {
            printed += probe.readAllStandardOutput();
            return printed.split('\n').contains(row.step) || probe.state() == QProcess::NotRunning;
        },
        60000))
        << printed.toStdString();
    ASSERT_EQ(probe.state(), QProcess::Running) << printed.toStdString();
    ::kill(pid_t(probe.processId()), SIGKILL);
    ASSERT_TRUE(probe.waitForFinished(10000));

    std::cout << "[ killed at " << row.step << " ] " << listing().toStdString() << '\n';
    EXPECT_EQ(Run(running), row.atPath == AtPath::Old ? "old\n" : "stillborn\n");
    if (row.atPath == AtPath::New) {
        EXPECT_EQ(ReadFile(running), newBuild);
    }
    EXPECT_EQ(QFileInfo::exists(running + QStringLiteral(".old")), row.oldKept);
    if (row.oldKept) {
        EXPECT_EQ(ReadFile(running + QStringLiteral(".old")), kOldBuild);
    }

    // Whatever the cut-short update left beside the executable goes with the next release's.
    const auto next = PrepareReleaseDownload(
        running, QCryptographicHash::hash("another build", QCryptographicHash::Sha256));
    ASSERT_TRUE(next.has_value());
    const QStringList parts = QDir(folder).entryList({QStringLiteral(".vantel.*")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(parts, QStringList{QFileInfo(*next).fileName()});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, UpdateKillTest,
    ::testing::Values(KillCase{"mid_download", "downloading", AtPath::Old, false},
                      KillCase{"after_verification", "verified", AtPath::Old, false},
                      KillCase{"after_keeping_old", "kept-old", AtPath::Old, true},
                      KillCase{"after_the_rename", "replaced", AtPath::New, true},
                      KillCase{"before_the_restart", "restarting", AtPath::New, true}),
    test::CaseName());

} // namespace
