#pragma once
// Runs one fuzz input on a thread with a small stack, so that a parser recursing far deeper
// than the readers allow overflows at once, on inputs of a few kilobytes, instead of needing
// the megabytes the main thread's stack would take.
#include <cstdlib>
#include <pthread.h>

namespace vantel::fuzz {

inline constexpr size_t kFuzzStackBytes = 512 * 1024;

template <class Body> void RunOnSmallStack(Body& body) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kFuzzStackBytes);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<Body*>(argument))();
        return nullptr;
    };
    if (pthread_create(&thread, &attributes, run, &body) != 0)
        std::abort();
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

} // namespace vantel::fuzz
