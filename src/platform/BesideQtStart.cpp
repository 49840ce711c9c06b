#include "platform/BesideQtStart.h"

#include <mutex>
#include <QCoreApplication>

namespace vantel {

namespace {

std::promise<void>& CoreStartedPromise() {
    static std::promise<void> promise;
    return promise;
}

void MarkCoreStarted() {
    static std::once_flag once;
    std::call_once(once, [] { CoreStartedPromise().set_value(); });
}

} // namespace

std::shared_future<void> QtCoreStarted() {
    static const std::shared_future<void> started = [] {
        std::shared_future<void> future = CoreStartedPromise().get_future().share();
        // Called at the end of QCoreApplication's own set-up, before QGuiApplication connects
        // to the display; called at once when the application exists already.
        qAddPreRoutine(MarkCoreStarted);
        return future;
    }();
    return started;
}

} // namespace vantel
