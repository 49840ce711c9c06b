#pragma once
// The launcher's browser, which shows the login page (control 1028).
#include "web/HostedWebView.h"

namespace vantel {

class CExplorer : public HostedWebView {
    Q_OBJECT
public:
    CExplorer(QWidget* parent, const WebHostOptions& options) : HostedWebView(parent, options) {}
};

} // namespace vantel
