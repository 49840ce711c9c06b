#pragma once
// The game window as the application makes it, against the demo site: its own HOME, the
// built-in configuration, the settings file it saves, a stand-in for the launcher's back
// dialog, and message boxes answered by the test.
#include "config/LocalSettings.h"
#include "DemoServer.h"
#include "gamewnd/VantelMainWnd.h"
#include "MessageBoxRecorder.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <memory>
#include <QPoint>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace vantel::test {

// The launcher's back dialog as the game window sees it: a window that can be closed.
class LauncherStandIn : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
};

class GameWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demo game page of server 12.
    QUrl GamePage() const;
    // Makes the window as the application does; it saves into the settings file.
    CVantelMainWnd& MakeWindow();
    // Opens the game page in the window and waits until the page offers its script calls.
    void OpenGamePage();
    // The settings file's lines as the close wrote them (empty when there is none).
    QStringList SavedLines() const;
    // Clicks a caption button.
    void ClickButton(int controlId);

    TempHome home;
    DemoServer server;
    MessageBoxRecorder boxes;
    LauncherStandIn launcher;
    LocalSettings settings;
    std::unique_ptr<CVantelMainWnd> window;
};

// Runs xdotool while this process goes on handling its events, as it must for input it is
// to answer while xdotool still runs (a drag, a double click); true when xdotool succeeded.
bool XDoLive(const QStringList& arguments);

// xdotool's steps for a drag with the left button: pressed at from, held a moment as a
// player's hand does, moved by travel in ten steps, released.
QStringList DragPath(QPoint from, QPoint travel);

// Drags of the caption, from the press point.
struct CaptionDragCase {
    const char* name;
    QPoint travel;
};
inline const CaptionDragCase kCaptionDrags[] = {
    {"down_right", {100, 50}}, {"up_left", {-120, -60}}, {"sideways", {150, 0}}};

// The six lines a close writes with the built-in configuration.
QStringList ExpectedLines(int width, int height, bool maximised);

} // namespace vantel::test
