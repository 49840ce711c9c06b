// One launcher per user and game, whatever the environment of each: launchers are real
// processes (the instance probe), started with different runtime folders and homes, ended
// normally or with SIGKILL; and another user who takes the lock's name first neither keeps the
// player's launcher out nor stands in for it.
#include "platform/SingleInstance.h"

#include "CaseName.h"
#include "TempHome.h"

#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

using namespace vantel;
using vantel::test::TempHome;

namespace {

using vantel::test::PrintTo;

const QString kGame = QStringLiteral("tavo");
const QByteArray kHeld = "held";
const QByteArray kBusy = "busy";

// A launcher's lock (or a squatter) in a child process; it holds on until end() or kill().
class Launcher {
public:
    Launcher(const QProcessEnvironment& env, const QStringList& arguments) {
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(VANTEL_INSTANCE_PROBE), arguments);
    }
    ~Launcher() {
        if (m_process.state() != QProcess::NotRunning)
            kill();
    }

    // "held", "busy" or "squatting"; empty when the probe said nothing.
    QByteArray answer() {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        return m_process.readLine().trimmed();
    }
    // Ends as a launcher closes: it lets go of the lock itself.
    bool end() {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(10000) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }
    // Dies without a chance to let go; reaped, as a desktop reaps its children.
    void kill() {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

// How a launcher was started: with the session's runtime folder, without one (a terminal
// over ssh, su, a service), with another runtime folder, or with another HOME and XDG folders.
enum class Folders { Runtime, NoRuntime, OtherRuntime, OtherHome };

class SingleInstanceTest : public ::testing::Test {
protected:
    QProcessEnvironment environment(Folders folders) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        switch (folders) {
        case Folders::Runtime:
            break;
        case Folders::NoRuntime:
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            break;
        case Folders::OtherRuntime:
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), privateFolder("runtime-2"));
            break;
        case Folders::OtherHome: {
            const QString other = home.path() + QStringLiteral("/other");
            env.insert(QStringLiteral("HOME"), other);
            env.insert(QStringLiteral("XDG_CACHE_HOME"), other + QStringLiteral("/.cache"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), other + QStringLiteral("/.local/share"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), other + QStringLiteral("/.config"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), privateFolder("other/runtime"));
            break;
        }
        }
        return env;
    }

    std::unique_ptr<Launcher> start(Folders folders, const QString& game = kGame) const {
        return std::make_unique<Launcher>(environment(folders), QStringList{game});
    }

    QString privateFolder(const char* name) const {
        const QString path = home.path() + '/' + QLatin1String(name);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    TempHome home;
};

struct EnvironmentCase {
    const char* name;
    Folders first;
    Folders second;
};

class InstanceAcrossEnvironments : public SingleInstanceTest,
                                   public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(InstanceAcrossEnvironments, TheSecondSeesTheFirstUntilItEnds) {
    const EnvironmentCase& row = GetParam();
    auto first = start(row.first);
    ASSERT_EQ(first->answer(), kHeld);
    EXPECT_EQ(start(row.second)->answer(), kBusy);

    // A launcher killed in the middle leaves nothing that keeps the next one out.
    first->kill();
    auto third = start(row.second);
    ASSERT_EQ(third->answer(), kHeld);
    EXPECT_EQ(start(row.first)->answer(), kBusy);

    ASSERT_TRUE(third->end());
    auto fourth = start(row.first);
    EXPECT_EQ(fourth->answer(), kHeld);
    EXPECT_TRUE(fourth->end());
}

INSTANTIATE_TEST_SUITE_P(
    Environments, InstanceAcrossEnvironments,
    ::testing::Values(
        EnvironmentCase{"both_with_runtime_folder", Folders::Runtime, Folders::Runtime},
        EnvironmentCase{"second_without_runtime_folder", Folders::Runtime, Folders::NoRuntime},
        EnvironmentCase{"first_without_runtime_folder", Folders::NoRuntime, Folders::Runtime},
        EnvironmentCase{"both_without_runtime_folder", Folders::NoRuntime, Folders::NoRuntime},
        EnvironmentCase{"different_runtime_folders", Folders::Runtime, Folders::OtherRuntime},
        EnvironmentCase{"different_homes", Folders::Runtime, Folders::OtherHome}),
    vantel::test::CaseName());

TEST_F(SingleInstanceTest, ADifferentGameIsIndependent) {
    auto first = start(Folders::Runtime);
    ASSERT_EQ(first->answer(), kHeld);
    auto other = start(Folders::NoRuntime, QStringLiteral("nerin"));
    EXPECT_EQ(other->answer(), kHeld);
    EXPECT_EQ(start(Folders::NoRuntime)->answer(), kBusy);
    EXPECT_EQ(start(Folders::Runtime, QStringLiteral("nerin"))->answer(), kBusy);
}

// Abstract socket names are open to every user: another user can bind the name of the player's
// lock before the player's launcher starts.
struct SquatCase {
    const char* name;
    const char* socket; // the probe's squat kind
};

class SquattedName : public SingleInstanceTest, public ::testing::WithParamInterface<SquatCase> {};

TEST_P(SquattedName, NeitherKeepsTheLauncherOutNorStandsInForIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can start a process as another user";
    Launcher squatter(environment(Folders::Runtime),
                      {QStringLiteral("squat"), QStringLiteral("4242"),
                       QString::fromLatin1(GetParam().socket), kGame});
    ASSERT_EQ(squatter.answer(), QByteArray("squatting"));

    auto first = start(Folders::Runtime);
    ASSERT_EQ(first->answer(), kHeld);
    // The lock file in the player's private folder still keeps a second launcher out.
    EXPECT_EQ(start(Folders::Runtime)->answer(), kBusy);
    first->kill();
    EXPECT_EQ(start(Folders::Runtime)->answer(), kHeld);
}

INSTANTIATE_TEST_SUITE_P(Squatters, SquattedName,
                         ::testing::Values(SquatCase{"listening", "listen"},
                                           SquatCase{"bound_only", "bind"},
                                           SquatCase{"datagram", "datagram"}),
                         vantel::test::CaseName());

} // namespace
