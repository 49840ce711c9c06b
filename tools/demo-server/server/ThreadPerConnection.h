#pragma once
// One thread per connection instead of a fixed pool: a held connection must never keep the
// others waiting. Finished threads are joined as new connections arrive.
#include <atomic>
#include <functional>
#include <httplib.h>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace vantel::demo {

class ThreadPerConnection : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> task) override;
    void shutdown() override;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void reap();

    std::mutex m_lock;
    std::list<Worker> m_workers;
};

} // namespace vantel::demo
