#pragma once
// What the launcher panel is given by the application that runs it: the settings record it
// reads and changes, the command line, the way to the game window, and the start-up state
// that lives as long as the application. A test builds one per panel.
#include "config/LocalSettings.h"
#include "platform/SingleInstance.h"

#include <functional>
#include <memory>
#include <QString>

namespace vantel {

struct LauncherContext {
    explicit LauncherContext(LocalSettings& localSettings) : settings(localSettings) {}

    LocalSettings& settings;
    // The command line after the program name: the ".old" path after an update.
    bool hasCommandLine = false;
    QString commandLineArgument;
    // Opens the game page in the game window (nothing when unset).
    std::function<void(const QString& url)> openGameWindow;
    // Work of the application's that the login page does not need: run once its load has
    // ended (or taken too long), so that it does not slow the page down.
    std::function<void()> afterLoginPage;

    // This build was swapped in by an update and has not reached its health point yet.
    bool onProbation = false;
    // The start-up sequence runs once, whatever timer messages arrive later.
    bool firstTick = true;
    // Held from the first tick until the application ends: one launcher per game.
    std::unique_ptr<SingleInstanceLock> instanceLock;
};

} // namespace vantel
