#pragma once
// The detached signature of an update file, fetched from the same mirror as the file and asked
// again, a bounded number of times, when it cannot be had.
#include "update/UpdateTransfer.h"

#include <atomic>
#include <QByteArray>
#include <QString>

namespace vantel {

enum class SignatureFetchEnd {
    Answered,    // the mirror answered 200 with a whole body, which may still not be a signature
    Unavailable, // no such answer in the bounded tries: no connection, another status, a cut
    Cancelled,   // the cancel flag was raised
};

struct FetchedSignature {
    SignatureFetchEnd end = SignatureFetchEnd::Unavailable;
    // When Answered: the body, at most the size of a signature; empty when it was longer.
    QByteArray bytes;
};

// The raw signature at url, asked like the update itself (same agent, no proxy, time stamp).
// Whatever is not a whole 200 answer is asked again, at most NetworkLimits::updateAttempts times
// in all, with the update's growing pauses between; cancel (none: never) is polled throughout.
[[nodiscard]] FetchedSignature FetchUpdateSignature(const UpdateSession& session,
                                                    const QString& url,
                                                    const std::atomic<int>* cancel);

} // namespace vantel
