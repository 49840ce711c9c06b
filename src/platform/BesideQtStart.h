#pragma once
// Work that main() starts on a thread of its own before the QApplication exists, to run while
// Qt connects to the display. Such work may not touch Qt's plugin machinery (an image decode
// looks up the image plugins) until QCoreApplication has set the plugin search paths: its
// constructor resets them without a lock, and a lookup meanwhile crashes or hangs the start.
// So the work waits for that point, which Qt marks by calling its pre-routines, and still runs
// beside the slow part of the start, the display connection.

#include <future>
#include <utility>

namespace vantel {

// Becomes ready once a QCoreApplication has set itself up (at once when one already has).
std::shared_future<void> QtCoreStarted();

// Runs work on a thread of its own once QtCoreStarted() is ready. The future's destructor
// waits for it, as std::async's does; so a QApplication must be made before it is dropped.
template <typename Work>
auto RunBesideQtStart(Work work) -> std::future<decltype(work())> {
    return std::async(std::launch::async,
                      [started = QtCoreStarted(), work = std::move(work)]() mutable {
                          started.wait();
                          return work();
                      });
}

} // namespace vantel
