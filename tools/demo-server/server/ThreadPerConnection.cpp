/*
 * Runs each task on its own thread, flagged done when it returns. Finished threads are joined as
 * later tasks arrive, and shutdown joins the rest.
 */
#include "server/ThreadPerConnection.h"

namespace vantel::demo {

void ThreadPerConnection::enqueue(std::function<void()> task) {
    std::lock_guard lock(m_lock);
    // Done workers are joined here so the list stays short.
    reap();
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_workers.push_back({std::thread([task = std::move(task), done] {
                             task();
                             *done = true;
                         }),
                         done});
}

void ThreadPerConnection::shutdown() {
    std::list<Worker> workers;
    {
        std::lock_guard lock(m_lock);
        // Joining outside m_lock keeps enqueue from blocking on running tasks.
        workers.swap(m_workers);
    }
    for (Worker& worker : workers)
        worker.thread.join();
}

void ThreadPerConnection::reap() {
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (*it->done) {
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace vantel::demo
