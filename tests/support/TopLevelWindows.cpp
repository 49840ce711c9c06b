/*
 * Counts the top-level windows Qt knows of, skipping those that exist but are hidden.
 */
#include "TopLevelWindows.h"

#include <QGuiApplication>
#include <QWindow>

namespace vantel::test {

int VisibleTopLevelWindows() {
    int count = 0;
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        count += window->isVisible() ? 1 : 0;
    return count;
}

} // namespace vantel::test
