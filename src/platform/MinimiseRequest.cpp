#include "platform/MinimiseRequest.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vantel {

namespace {
// A window manager that minimises takes the window off the screen within this time.
constexpr int kHonourWithinMs = 1000;
constexpr int kLookEveryMs = 100;
} // namespace

void RequestMinimise(QWidget* window) {
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
    auto* look = new QTimer(window);
    look->setInterval(kLookEveryMs);
    QElapsedTimer since;
    since.start();
    QObject::connect(look, &QTimer::timeout, window, [window, look, since] {
        const QWindow* handle = window->windowHandle();
        // Off the screen: honoured. No longer minimised: the player or Qt brought it back.
        if (!handle || !handle->isExposed() || !window->isMinimized()) {
            look->deleteLater();
            return;
        }
        if (since.hasExpired(kHonourWithinMs)) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            look->deleteLater();
        }
    });
    look->start();
}

} // namespace vantel
