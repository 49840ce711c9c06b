// The update layer: where it lies on the launcher, and how it shows the download's progress.
// The download itself is the self-update's (tests/integration/SelfUpdateWorkerTest.cpp).
#include "config/RemoteConfig.h"
#include "launcher/GameUpdateDlg.h"
#include "Screenshots.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <QWidget>

using namespace vantel;
using namespace vantel::test;

namespace {

class UpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReadBuiltInConfig(RemoteConfig);
        launcher.setGeometry(100, 80, 935, 555);
        launcher.show();
    }

    TempHome home;
    QWidget launcher; // stands for the launcher's fore dialog
    CGameUpdateDlg* dialog = new CGameUpdateDlg(&launcher);
};

TEST_F(UpdateDialogTest, FollowsTheLauncherAtItsOffset) {
    auto* control = new QWidget(&launcher); // a launcher control the dialog lies over
    control->setGeometry(300, 280, 200, 100);
    control->show();
    dialog->show();
    // A layer of the launcher's window, not a window of its own.
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_EQ(dialog->window(), &launcher);
    EXPECT_EQ(dialog->geometry(), QRect(QPoint(337, 305), QSize(424, 132)));
    EXPECT_EQ(launcher.childAt(QPoint(340, 310)), dialog) << "over the control, taking its input";
    launcher.move(300, 200);
    EXPECT_EQ(dialog->mapToGlobal(QPoint()), launcher.mapToGlobal(QPoint(337, 305)));
}

TEST_F(UpdateDialogTest, DrawsTheSqueezedBarAndThePercentage) {
    int shown = 33;
    dialog->ShowProgressOf([&] { return shown; });
    dialog->show();
    dialog->grab(); // each paint reads the percentage
    EXPECT_EQ(dialog->percent(), 33);
    shown = 50;
    dialog->grab();
    EXPECT_EQ(dialog->percent(), 50);
    const QImage half = dialog->grab().toImage();
    KeepScreenshot(half, "update-half.png");
    // At half the bar ends half-way along the trough (38 + 345 / 2).
    const QRgb barStart = half.pixel(40, 69);
    const QRgb pastBar = half.pixel(38 + 345 / 2 + 20, 69);
    EXPECT_NE(barStart, pastBar);
    shown = 140;
    dialog->grab();
    EXPECT_EQ(dialog->percent(), 100) << "never past the whole bar";
}

} // namespace
