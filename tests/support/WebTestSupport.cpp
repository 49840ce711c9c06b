/*
 * Drives QtWebEngine views synchronously for tests. Each helper starts an asynchronous page
 * operation, then spins WaitFor, which keeps processing Qt events, until a callback stores a
 * result or 60 s pass.
 */
#include "WebTestSupport.h"

#include "ProcessTools.h"
#include "web/HostedWebView.h"

#include <memory>
#include <optional>
#include <QImage>
#include <QSet>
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
    // loadFinished fires again for later loads; disconnecting keeps those from writing here after
    // return.
    QObject::disconnect(connection);
    return finished && **done;
}

QVariant RunScript(QWebEngineView* view, const QString& script) {
    // The callback can still fire after a timeout has returned, so it writes into a shared pointer
    // it co-owns, never into this frame.
    auto result = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [result](const QVariant& value) { *result = value; });
    WaitFor([&] { return result->has_value(); }, kPageTimeoutMs);
    return result->value_or(QVariant());
}

bool WaitForScript(QWebEngineView* view, const QString& script, const QVariant& expected,
                   QVariant* last) {
    QVariant value;
    // Each attempt runs the script and waits for its answer, so a single attempt can use up to the
    // whole timeout.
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

bool WaitForLocalPage(QWebEngineView* view) {
    return WaitForScript(view, QStringLiteral("location.protocol + document.readyState"),
                         QStringLiteral("file:complete"));
}

int ColoursIn(const QImage& image) {
    QSet<QRgb> colours;
    // Samples the middle three quarters every 4 pixels: an 800x600 image gives x from 100 to 699
    // and y from 75 to 524, 150 by 113 samples.
    const QRect middle = image.rect().adjusted(image.width() / 8, image.height() / 8,
                                               -image.width() / 8, -image.height() / 8);
    for (int y = middle.top(); y <= middle.bottom(); y += 4)
        for (int x = middle.left(); x <= middle.right(); x += 4)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

QWidget* InputWidget(QWebEngineView* view) {
    // Falls back to the view itself when it has no focus proxy.
    return view->focusProxy() ? view->focusProxy() : view;
}

} // namespace vantel::test
