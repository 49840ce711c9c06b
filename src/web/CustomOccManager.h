#pragma once
// The one place that hosts a web view: every view of the program (the launcher's login page,
// the banner, the game window's page) gets its page and its input rules here.
#include "web/WebHostOptions.h"

class QWebEngineView;

namespace vantel {

class CCustomControlSite;

class CCustomOccManager {
public:
    // Gives view the launcher's page on the launcher's profile, and keeps from the page the
    // context menu and the reload, open, print and new-window keys, and in the launcher's
    // panel the right button and Escape.
    static CCustomControlSite* CreateSite(QWebEngineView* view, const WebHostOptions& options);
};

} // namespace vantel
