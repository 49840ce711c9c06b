#pragma once
// The launcher panel on a real desktop (an X server or a Wayland compositor): the real panel
// classes against the demo site, with the message boxes and the browser answered by the test.
#include "app/VantelApp.h"
#include "DemoServer.h"
#include "launcher/VantelInfoBackDialog.h"
#include "platform/MessageBox.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QStringList>
#include <vector>

namespace vantel::test {

// Places on the panel, in its own coordinates.
inline const QRect kLoginArea(280, 193, 488, 302);
// A point of the login area where the demo page shows its ground colour.
inline const QPoint kInPage = kLoginArea.bottomLeft() + QPoint(4, -4);
inline constexpr QRgb kPageGround = qRgb(0x14, 0x0f, 0x0c);

// Colours that differ by at most tolerance in each of red, green and blue.
bool NearColourWithin(QRgb actual, QRgb expected, int tolerance);
inline bool NearColour(QRgb actual, QRgb expected) {
    return NearColourWithin(actual, expected, 3);
}
int VisibleTopLevelWindows();

// Runs a program to its end (at most timeoutMs); true when it exited with 0.
bool RunProgram(const QString& program, const QStringList& arguments, int timeoutMs = 30000);

class DesktopPanel : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the panel as the application does and waits until the login page is in place.
    void ShowPanelWithPage();
    // Synthesises a left click on the panel's window, in panel coordinates.
    void ClickPanel(QPoint at);

    TempHome home;
    DemoServer server;
    CVantelApp app{{"vantel"}};
    CVantelInfoBackDialog back{app.launcherContext()};
    std::vector<MessageBoxRequest> boxes;
    MessageAnswer answer = MessageAnswer::Cancel;
};

// Saves a screenshot for a person to look at when VANTEL_SCREENSHOT_DIR names a folder.
void KeepScreenshot(const QImage& image, const QString& name);

} // namespace vantel::test
