// The game window under sway, the tiling compositor, started by this test in a private X
// server whose pointer the test drives. Sway draws its own title bar above every window it
// tiles, whatever the window says of its decorations. The game window opened at its saved size
// asks to float, where sway draws nothing around it; opened maximised it stays tiled, filling
// the output, and asks sway to leave out its border. Either way the skinned caption is the
// window's top. Floating, the caption drags it with the pointer from the press point.
#include "CaseName.h"
#include "config/GameDataFolder.h"
#include "config/RemoteConfig.h"
#include "GameWindowFixture.h"
#include "NestedSway.h"
#include "PixelTolerance.h"
#include "ProcessTools.h"
#include "Screenshots.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

struct SwayRow {
    const char* name;
    bool maximised;     // the settings open the window maximised
    const char* layout; // the window's type of node in sway's tree
    QSize size;
};

// The node of this process's window titled title in sway's tree; empty when there is none.
QJsonObject WindowNode(const QJsonObject& node, const QString& title) {
    if (node.value("pid").toInteger() == QCoreApplication::applicationPid() &&
        node.value("name").toString() == title)
        return node;
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray()) {
            const QJsonObject found = WindowNode(child.toObject(), title);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

QRect RectOf(const QJsonObject& node, const char* key) {
    const QJsonObject rect = node.value(QLatin1String(key)).toObject();
    return QRect(rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
                 rect.value("height").toInt());
}

std::string Describe(const QJsonObject& node) {
    return QJsonDocument(QJsonObject{{"type", node.value("type")},
                                     {"border", node.value("border")},
                                     {"rect", node.value("rect")},
                                     {"deco_rect", node.value("deco_rect")}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

class SwayDesktop : public GameWindowFixture {
protected:
    // The game window's settings: the saved size 1400 x 800, or maximised.
    void SetUpWindow(bool maximised) {
        if (!SwayMissing().isEmpty())
            GTEST_SKIP() << "sway cannot run here: " << SwayMissing().toStdString();
        ASSERT_EQ(QGuiApplication::platformName(), "wayland");
        GameWindowFixture::SetUp();
        settings.win_fullscreen = maximised;
        settings.win_width = 1400;
        settings.win_height = 800;
        RemoteConfig.GameName = QStringLiteral("orvane"); // any game but "tavo" opens maximised
        ASSERT_TRUE(QDir().mkpath(*GameDataFolder(RemoteConfig)));
    }

    // The window's node once sway's tree shows it as the layout with the size.
    QJsonObject NodeOnceLaidOut(const char* layout, QSize size) {
        QJsonObject node;
        WaitFor(
            [&] {
                node = WindowNode(QJsonDocument::fromJson(SwayTree()).object(),
                                  window->windowTitle());
                return node.value("type") == layout && RectOf(node, "rect").size() == size;
            },
            20000);
        return node;
    }
};

class SwayGameWindow : public SwayDesktop, public ::testing::WithParamInterface<SwayRow> {
protected:
    void SetUp() override { SetUpWindow(GetParam().maximised); }
};

TEST_P(SwayGameWindow, ShowsNoTitleBarAboveTheCaption) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    QJsonObject node;
    EXPECT_TRUE(WaitFor(
        [&] {
            node = WindowNode(QJsonDocument::fromJson(SwayTree()).object(), window->windowTitle());
            return node.value("type") == GetParam().layout &&
                   RectOf(node, "deco_rect").height() == 0;
        },
        20000))
        << "sway's title bar or layout: " << Describe(node);
    EXPECT_NE(node.value("border").toString().toStdString(), "normal") << Describe(node);
    EXPECT_EQ(RectOf(node, "rect").size(), GetParam().size) << Describe(node);

    // On the screen the window's top row is the caption's top row, and above it, where the
    // output goes on, lies the desktop rather than a title bar.
    const QRect rect = RectOf(node, "rect");
    const QImage caption = window->grab(QRect(0, 0, window->width(), 1)).toImage();
    QImage screen;
    auto shown = [&] {
        screen = SwayScreenshot();
        if (!screen.rect().contains(rect) || caption.width() != rect.width())
            return false;
        for (int x = 0; x < rect.width(); x += 5) {
            if (!NearOnScreen(screen.pixel(rect.x() + x, rect.y()), caption.pixel(x, 0)))
                return false;
            for (int y = std::max(0, rect.y() - 10); y < rect.y(); ++y) {
                if (screen.pixel(rect.x() + x, y) != kSwayDesktopColour)
                    return false;
            }
        }
        // The game page, dark, fills the interior: the white behind it is gone.
        return screen.pixel(rect.center()) != qRgb(255, 255, 255);
    };
    EXPECT_TRUE(WaitFor(shown, 20000)) << "the window at " << rect.x() << "," << rect.y() << " "
                                       << rect.width() << "x" << rect.height();
    KeepScreenshot(screen, QStringLiteral("sway-game-window-%1.png").arg(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Settings, SwayGameWindow,
                         ::testing::Values(SwayRow{"opens_at_the_saved_size", false, "floating_con",
                                                   QSize(1400, 800)},
                                           SwayRow{"opens_maximised", true, "con", kSwayOutput}),
                         CaseName());

class SwayCaptionDrag : public SwayDesktop,
                        public ::testing::WithParamInterface<CaptionDragCase> {
protected:
    void SetUp() override { SetUpWindow(false); }
};

// Sway moves a floating window from where the pointer is when asked: the move starts at the
// press, so a drag of (100, 50) moves the window by (100, 50), not by that less the drag
// distance.
TEST_P(SwayCaptionDrag, WindowFollowsThePointerFromThePress) {
    ASSERT_NO_FATAL_FAILURE(OpenGamePage());
    QJsonObject node = NodeOnceLaidOut("floating_con", QSize(1400, 800));
    const QRect start = RectOf(node, "rect");
    ASSERT_EQ(start.size(), QSize(1400, 800)) << Describe(node);
    ASSERT_TRUE(XDoLive(DragPath(start.topLeft() + QPoint(650, 15), GetParam().travel)));
    QPoint moved;
    EXPECT_TRUE(WaitFor(
        [&] {
            node = WindowNode(QJsonDocument::fromJson(SwayTree()).object(), window->windowTitle());
            moved = RectOf(node, "rect").topLeft() - start.topLeft();
            // A pixel either way: sway maps the X pointer onto its output in fractions.
            const QPoint off = moved - GetParam().travel;
            return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
        },
        10000))
        << "moved by " << moved.x() << "," << moved.y() << " for a drag of "
        << GetParam().travel.x() << "," << GetParam().travel.y();
    KeepScreenshot(SwayScreenshot(),
                   QStringLiteral("sway-caption-drag-%1.png").arg(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Travels, SwayCaptionDrag, ::testing::ValuesIn(kCaptionDrags),
                         CaseName());

} // namespace
