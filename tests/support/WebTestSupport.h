#pragma once
// Driving real pages in hosted views: loading, running a script and reading its result.
#include <QString>
#include <QUrl>
#include <QVariant>

class QImage;
class QWebEngineView;
class QWidget;

namespace vantel {
class HostedWebView;
}

namespace vantel::test {

// Loads url and waits until its document has completed; false on a timeout or a failed load.
bool LoadPage(HostedWebView* view, const QUrl& url);

// Runs script in the main frame and returns its result (invalid after a timeout).
QVariant RunScript(QWebEngineView* view, const QString& script);

// Waits until script returns expected; the last result is returned through last.
bool WaitForScript(QWebEngineView* view, const QString& script, const QVariant& expected,
                   QVariant* last = nullptr);

// Waits until view shows a local file's page whose document has completed. A view that was
// just told to load still reports the document it had, and is not loading yet.
bool WaitForLocalPage(QWebEngineView* view);

// The number of different colours in the middle of an image (one for an empty page; many for
// the banner movie's scene).
int ColoursIn(const QImage& image);

// The widget the engine draws into and takes input through.
QWidget* InputWidget(QWebEngineView* view);

} // namespace vantel::test
