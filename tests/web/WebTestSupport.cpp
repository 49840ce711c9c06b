/*
 * Blocking helpers for tests on hosted web views. Each one starts an asynchronous WebEngine
 * operation, stores the result in a shared optional, and spins WaitFor until the result arrives or
 * the sixty-second page timeout passes. The slot is disconnected before the helper returns.
 */
#include "WebTestSupport.h"

#include "gamewnd/HostedWebView.h"
#include "ProcessTools.h"

#include <memory>
#include <optional>
#include <QWebEnginePage>

namespace vantel::test {

namespace {
constexpr int kPageTimeoutMs = 60000;
} // namespace

bool LoadPage(HostedWebView* view, const QUrl& url) {
    auto done = std::make_shared<std::optional<bool>>();
    const auto connection = QObject::connect(view->page(), &QWebEnginePage::loadFinished, view,
                                             [done](bool ok) { *done = ok; });
    view->page()->load(url);
    const bool finished = WaitFor([&] { return done->has_value(); }, kPageTimeoutMs);
    QObject::disconnect(connection);
    return finished && **done;
}

QVariant RunScript(QWebEngineView* view, const QString& script) {
    // Shared so that a callback arriving after the timeout still writes into live storage. A
    // script that never answers yields an invalid QVariant.
    auto result = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [result](const QVariant& value) { *result = value; });
    WaitFor([&] { return result->has_value(); }, kPageTimeoutMs);
    return result->value_or(QVariant());
}

bool WaitForScript(QWebEngineView* view, const QString& script, const QVariant& expected,
                   QVariant* last) {
    QVariant value;
    const bool reached = WaitFor(
        [&] {
            value = RunScript(view, script);
            return value == expected;
        },
        kPageTimeoutMs);
    if (last)
        *last = value;
    return reached;
}

QWidget* InputWidget(QWebEngineView* view) {
    // The view's focus proxy, when it has one, is the widget that takes mouse events, so clicks
    // are sent there.
    return view->focusProxy() ? view->focusProxy() : view;
}

} // namespace vantel::test
