#pragma once
// The launcher panel on a real desktop (an X server or a Wayland compositor): the real panel
// classes against the demo site, with the message boxes and the browser answered by the test.
#include "app/VantelApp.h"
#include "DemoServer.h"
#include "launcher/VantelInfoBackDialog.h"
#include "MessageBoxRecorder.h"
#include "PixelTolerance.h"
#include "Screenshots.h"
#include "TempHome.h"
#include "TopLevelWindows.h"

#include <functional>
#include <gtest/gtest.h>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QRgb>
#include <QStringList>

namespace vantel::test {

// Places on the panel, in its own coordinates.
inline const QRect kLoginArea(280, 193, 488, 302);
// A point of the login area where the demo page shows its ground colour.
inline const QPoint kInPage = kLoginArea.bottomLeft() + QPoint(4, -4);
inline constexpr QRgb kPageGround = qRgb(0x14, 0x0f, 0x0c);

// Runs a program to its end (at most timeoutMs); true when it exited with 0.
bool RunProgram(const QString& program, const QStringList& arguments, int timeoutMs = 30000);

// The panel's first frame as the screen showed it, and what its window went through: the screen
// is taken as soon as the first paint is done, before anything queued behind that paint (the
// login page's start) runs.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(CVantelInfoBackDialog& back, std::function<QImage()> screenshot);

    bool painted() const { return m_painted; }
    // Whether the login page's browser existed when the first frame was painted.
    bool browserAtFirstFrame() const { return m_browserAtFirstFrame; }
    // The screen right after the first frame.
    const QImage& screen() const { return m_screen; }
    // Native windows made for the panel so far; more than one means it was made again.
    int windowsMade() const { return m_windowsMade; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CVantelInfoBackDialog& m_back;
    std::function<QImage()> m_screenshot;
    bool m_painted = false;
    bool m_browserAtFirstFrame = false;
    QImage m_screen;
    int m_windowsMade = 0;
};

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
    MessageBoxRecorder boxes{MessageAnswer::Cancel};
    CVantelApp app{{"vantel"}};
    CVantelInfoBackDialog back{app.launcherContext()};
};

} // namespace vantel::test
