#pragma once
// The launcher panel's controls: their ids, images, rectangles (read from the configuration as
// text) and what each button does.
#include "config/RemoteConfig.h"

#include <QRect>

namespace vantel {

// Control ids of the launcher panel.
enum LauncherControlId : int {
    kIdBrowser = 1028,
    kIdOfficialSite = 1037,
    kIdPayCentre = 1038,
    kIdForum = 1039,
    kIdCustomerService = 1040,
    kIdMinimise = 1041,
    kIdExit = 1042,
    kIdRegistration = 1052,
    kIdFlash = 1059,
};

// Rectangle n (1..8) of the configuration: x = L, y = T, width R - L, height B - T, each edge
// read with ParseLeadingInteger (text without digits reads 0). Widths and heights that come
// out negative are treated as 0, and every value is kept within +-2^20, so a bad configuration
// hides or misplaces a control instead of breaking the window. Any other n reads rectangle 8.
QRect ConfiguredRect(const RemoteConfigValues& config, int n);

enum class LauncherCommand {
    OpenPage,    // the button's page in the default browser
    Minimise,    // the whole panel
    ConfirmExit, // ask, then end the launcher
};

// One button of the panel. The table drives both building the panel and the commands.
struct LauncherButton {
    int controlId;
    int pngId;     // standard image
    int rectIndex; // configuration rectangle
    LauncherCommand command;
    QString RemoteConfigValues::*page = nullptr; // for OpenPage: read at the moment of the click
};

// In the order they are laid out.
inline constexpr LauncherButton kLauncherButtons[] = {
    {kIdOfficialSite, 152, 1, LauncherCommand::OpenPage, &RemoteConfigValues::OfficeNet},
    {kIdPayCentre, 144, 2, LauncherCommand::OpenPage, &RemoteConfigValues::PayCenter},
    {kIdForum, 148, 3, LauncherCommand::OpenPage, &RemoteConfigValues::GameForum},
    {kIdCustomerService, 146, 4, LauncherCommand::OpenPage, &RemoteConfigValues::CustomSystem},
    {kIdMinimise, 150, 5, LauncherCommand::Minimise},
    {kIdExit, 154, 6, LauncherCommand::ConfirmExit},
    {kIdRegistration, 173, 7, LauncherCommand::OpenPage, &RemoteConfigValues::GuestReg},
};
inline constexpr int kBrowserRectIndex = 8;

// The button with this control id; null for any other id.
const LauncherButton* FindLauncherButton(int controlId);

} // namespace vantel
