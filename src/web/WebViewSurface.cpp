#include "web/WebViewSurface.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLWidget>

namespace vantel {

void KeepSurfaceForWebViews(QWidget* window) {
    // Only the desktop platforms compose widgets through OpenGL; elsewhere (offscreen, say), or
    // without OpenGL (Qt's context shared with the web engine could not be made), the web views
    // draw without it too, and a window asking for it could not paint at all.
    const QString platform = QGuiApplication::platformName();
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if ((platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) ||
        !shared || !shared->isValid())
        return;
    // Any widget that renders to a texture makes its window compose through OpenGL, shown or
    // not. Hidden and without a size, it never makes a context of its own: a resize to a real
    // size would, even hidden (a render of the window sends the pending one, as the skinned
    // buttons do at the first paint).
    auto* keeper = new QOpenGLWidget(window);
    keeper->setObjectName(QStringLiteral("webViewSurfaceKeeper"));
    keeper->hide();
    keeper->setGeometry(0, 0, 0, 0);
}

} // namespace vantel
