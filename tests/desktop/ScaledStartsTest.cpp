// The real launcher on a 1080p laptop at 200 %: a bare X server of that size, the launcher
// scaled by QT_SCALE_FACTOR, the demo site as its mirror. Twenty starts, a few side by side,
// each in a home of its own: every one shows its panel and login page, stays up for 30 s and
// ends only when the session asks it to, without a box.
#include "DemoSite.h"
#include "PrivateDesktop.h"
#include "ProcessTools.h"
#include "TempHome.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace vantel;
using namespace vantel::test;

namespace {

constexpr int kStarts = 20;
constexpr int kSideBySide = 4;
constexpr int kStayUpMs = 30000;

// One start of the launcher, in a home of its own, its start-up trace kept in a file.
struct LauncherStart {
    explicit LauncherStart(const QString& folder) : home(folder) {
        MakeHomeFolders(home);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : HomeVariables(home))
            env.insert(QString::fromLatin1(name), value);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_SCALE_FACTOR", "2");
        env.insert("VANTEL_STARTUP_TRACE", "1");
        // A box would show here (answered by the test doubles) instead of blocking the run.
        env.insert("VANTEL_SCRIPTED_MESSAGE_LOG", boxes());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(trace());
        process.start(BuildDir() + "/vantel", {});
    }

    QString trace() const { return home + "/trace.txt"; }
    QString boxes() const { return home + "/messages.log"; }
    bool running() const { return process.state() == QProcess::Running; }

    QString home;
    QProcess process;
};

std::string Describe(int number, const LauncherStart& start) {
    return "start " + std::to_string(number) + " (exit code " +
           std::to_string(start.process.exitCode()) + "); its output:\n" +
           ReadFile(start.trace()).right(4000).toStdString();
}

class ScaledStarts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "the private X server did not start";
        ASSERT_TRUE(ServeDemoSite(server, home));
    }
    void TearDown() override { server.stop(); }

    TempHome home;
    DemoServer server;
};

TEST_F(ScaledStarts, AtTwiceTheScaleEveryStartStaysUpUntilTheSessionEndsIt) {
    QTemporaryDir homes;
    for (int first = 0; first < kStarts; first += kSideBySide) {
        std::array<std::unique_ptr<LauncherStart>, kSideBySide> starts;
        for (int i = 0; i < kSideBySide; ++i)
            starts[i] = std::make_unique<LauncherStart>(homes.filePath(QString::number(first + i)));
        for (const auto& start : starts)
            ASSERT_TRUE(start->process.waitForStarted(10000));

        QElapsedTimer upFor;
        upFor.start();
        WaitFor(
            [&] {
                return std::any_of(starts.begin(), starts.end(),
                                   [](const auto& start) { return !start->running(); });
            },
            kStayUpMs);
        for (int i = 0; i < kSideBySide; ++i) {
            const LauncherStart& start = *starts[i];
            EXPECT_TRUE(start.running())
                << Describe(first + i, start) << "\nended by itself within " << upFor.elapsed()
                << " ms";
            EXPECT_TRUE(ReadFile(start.trace()).contains("login page loaded"))
                << Describe(first + i, start);
            EXPECT_FALSE(QFile::exists(start.boxes()))
                << "a box showed: " << ReadFile(start.boxes()).toStdString();
        }
        // The session ends them: each closes by itself, promptly and cleanly.
        for (const auto& start : starts) {
            if (start->running())
                ::kill(pid_t(start->process.processId()), SIGTERM);
        }
        for (int i = 0; i < kSideBySide; ++i) {
            QProcess& process = starts[i]->process;
            EXPECT_TRUE(process.waitForFinished(15000) || process.state() == QProcess::NotRunning)
                << Describe(first + i, *starts[i]);
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << Describe(first + i, *starts[i]);
            EXPECT_EQ(process.exitCode(), 0) << Describe(first + i, *starts[i]);
            if (process.state() != QProcess::NotRunning)
                Terminate(pid_t(process.processId()), 5000);
        }
        if (HasFailure())
            return;
    }
}

} // namespace

int main(int argc, char** argv) {
    // A 1080p laptop's screen with nothing but the X server on it.
    return RunTestsOnPrivateDesktop(argc, argv, QSize(1920, 1080), WindowManager::None);
}
