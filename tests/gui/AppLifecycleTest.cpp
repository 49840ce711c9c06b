// Start-up and shutdown of the application object around the launcher's modal run.
#include "app/VantelApp.h"
#include "CaseName.h"
#include "gamewnd/VantelMainWnd.h"
#include "launcher/VantelInfoBackDialog.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDirIterator>
#include <QTimer>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

struct CommandLineCase {
    const char* name;
    QStringList arguments;
    bool expected;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AnythingButBlanksCounts) {
    EXPECT_EQ(HasCommandLine(GetParam().arguments), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest,
                         ::testing::Values(CommandLineCase{"program_only", {"vantel"}, false},
                                           CommandLineCase{"blanks", {"vantel", "  ", ""}, false},
                                           CommandLineCase{
                                               "old_path", {"vantel", "/games/vantel.old"}, true},
                                           CommandLineCase{"any_text", {"vantel", "x"}, true}),
                         vantel::test::CaseName());

QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Runs step once the launcher is on screen, then closes it. It polls for the shown panel: the
// panel may process events while it is being built, before its modal run shows it, and a close
// that came that early would leave the run (and the test) waiting.
void OnceTheLauncherShows(std::function<void()> step = {}) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step)] {
        CVantelApp* app = theApp();
        QWidget* back = app ? app->backDialog() : nullptr;
        if (!back || !back->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (step)
            step();
        back->close();
    });
    timer->start();
}

TEST(AppLifecycle, ClosingBeforeTheGameRunsTheWholeShutdownAndWritesNoSettings) {
    vantel::test::TempHome home;
    std::vector<AppStage> stages;
    CVantelApp::SetStageObserver([&](AppStage stage) {
        stages.push_back(stage);
        // The player closes the launcher as soon as it shows.
        if (stage == AppStage::GameWindowObjectCreated)
            OnceTheLauncherShows();
    });

    {
        CVantelApp app({"vantel"});
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(app.externalDispatch(), nullptr);
        EXPECT_EQ(app.gameWindow(), nullptr);
        EXPECT_FALSE(g_hasCommandLine);
    }
    CVantelApp::SetStageObserver({});

    const std::vector<AppStage> expected = {
        AppStage::ExternalDispatchCreated, AppStage::BackDialogCreated,
        AppStage::GameWindowObjectCreated, AppStage::ModalRunEnded,
        AppStage::BackDialogDestroyed,     AppStage::ExternalDispatchDeleted,
        AppStage::GameWindowObjectDeleted,
    };
    EXPECT_EQ(stages, expected);
    EXPECT_EQ(FilesUnder(home.documents()).filter(".cfg"), QStringList());
}

TEST(AppLifecycle, GameAddressReachesTheGameWindowObject) {
    vantel::test::TempHome home;
    QString received;
    CVantelApp::SetStageObserver([&received](AppStage stage) {
        if (stage != AppStage::GameWindowObjectCreated)
            return;
        // Only plain steps in the modal run, and the launcher always closed: a failed check
        // must not keep the run (and the test) waiting.
        OnceTheLauncherShows([&received] {
            CVantelApp* app = theApp();
            if (app->gameWindow()) {
                app->OpenGameWindow("http://s12.localhost/login.php?loginname=a");
                received = app->gameWindow()->gameUrl();
            }
        });
    });
    CVantelApp app({"vantel"});
    app.OpenGameWindow("ignored before the object exists");
    app.InitInstance();
    app.ExitInstance();
    CVantelApp::SetStageObserver({});
    EXPECT_EQ(received, "http://s12.localhost/login.php?loginname=a");
}

} // namespace
