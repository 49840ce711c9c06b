#pragma once
// The game window's browser (control 1043): every document it shows, frames included, loses
// its scroll bars and border and selects text only in form fields; its page has the right
// button and Escape, and plays sound without waiting for a click.
#include "web/HostedWebView.h"

namespace vantel {

class CWebBrowser2 : public HostedWebView {
    Q_OBJECT
public:
    CWebBrowser2(QWidget* parent, const WebHostOptions& options)
        : HostedWebView(parent, GamePageOptions(options)) {}

private:
    static WebHostOptions GamePageOptions(WebHostOptions options) {
        options.adjustPages = true;
        options.inPanel = false;
        options.selectsOnlyFormFields = true;
        options.playsWithoutGesture = true;
        return options;
    }
};

} // namespace vantel
