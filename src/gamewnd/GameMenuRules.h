#pragma once
// The decisions behind the game window's menus and tray icon, apart from the widgets: which
// items the two popups hold, what the tray icon's tip says, and when single clicks on the
// tray icon make a double click. Core code: no widgets.
#include <array>
#include <QString>

namespace vantel {

struct RemoteConfigValues;

// The menu commands.
inline constexpr int kCmdRestart = 32777;
inline constexpr int kCmdCacheCleaner = 32778;
inline constexpr int kCmdFlashSettings = 32779;
inline constexpr int kCmdShowWindow = 32780;
inline constexpr int kCmdExit = 32781;

enum class GamePopup { Main, Tray };

struct GameMenuItem {
    GamePopup popup;
    int command;
    QString text;
};

// The five items in their order: the main popup (restart, cache cleaner, Flash settings) and
// the tray popup (show the window, exit), each with its configured text, empty or not.
std::array<GameMenuItem, 5> GameMenuItems(const RemoteConfigValues& config);

// The tray icon's tip: the title, cut to the 127 characters the tip holds.
QString TrayTip(const QString& title);

// Single clicks on the tray icon, where the tray reports no double clicks of its own: a click
// that follows the previous one within the double-click interval completes a double click,
// and the next click starts a new pair.
class TrayClickPairs {
public:
    // A click at nowMs (a monotonic clock); true when it completes a double click.
    bool Click(qint64 nowMs, int intervalMs);
    // The tray reported a double click itself: the clicks so far belong to it.
    void Reset() { m_firstClickMs = -1; }

private:
    qint64 m_firstClickMs = -1;
};

} // namespace vantel
