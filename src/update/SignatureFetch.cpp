/*
 * Fetches the detached signature of an update file, retrying in a bounded, cancellable loop.
 * FetchOnce makes one bounded request with a time-stamped URL, accepts only a 200 head, and
 * collects the body up to kSignatureBytes. FetchUpdateSignature repeats FetchOnce only while the
 * result is Unavailable, pausing between tries.
 */
#include "update/SignatureFetch.h"

#include "config/SizeLimits.h"
#include "net/HttpGet.h"
#include "net/NetworkLimits.h"
#include "update/RetryPause.h"

#include <QDateTime>

namespace vantel {

namespace {

// One request for the signature.
FetchedSignature FetchOnce(const UpdateSession& session, const QString& url,
                           const NetworkLimits& limits, const std::atomic<int>* cancel) {
    HttpGetRequest request = BoundedRequest(
        RequestKind::Update, EncodeWebUrl(UpdateRequestUrl(url, QDateTime::currentDateTime())),
        session.agent, limits, cancel);
    // An empty url in the built request cannot be asked for, so it counts as Unavailable and is
    // tried again like any other failure.
    if (request.url.isEmpty())
        return {SignatureFetchEnd::Unavailable, {}};
    request.totalTimeout = limits.downloadTotal;

    QByteArray signature;
    bool tooLong = false;
    HttpGetSink sink;
    sink.onHead = [](const HttpResponseHead& head) { return head.status == 200; };
    sink.onData = [&](const char* data, size_t size) {
        // The check runs before each chunk is appended, so the buffer never grows past
        // kSignatureBytes.
        if (signature.size() + qsizetype(size) > kSignatureBytes) {
            tooLong = true; // not a signature: stop reading rather than take it all in
            return false;
        }
        signature.append(data, qsizetype(size));
        return true;
    };
    const HttpGetEnd end = HttpGet(request, sink);
    if (end == HttpGetEnd::Cancelled)
        return {SignatureFetchEnd::Cancelled, {}};
    // A body longer than a signature is the mirror's answer all the same, and never a signature.
    if (tooLong)
        return {SignatureFetchEnd::Answered, {}};
    if (end != HttpGetEnd::Complete)
        return {SignatureFetchEnd::Unavailable, {}};
    return {SignatureFetchEnd::Answered, signature};
}

} // namespace

FetchedSignature FetchUpdateSignature(const UpdateSession& session, const QString& url,
                                      const std::atomic<int>* cancel) {
    const NetworkLimits limits = CurrentNetworkLimits();
    for (int attempt = 1;; ++attempt) {
        // The flag is checked before every attempt, so a cancel raised during a pause or a request
        // never starts another request.
        if (cancel && cancel->load() != 0)
            return {SignatureFetchEnd::Cancelled, {}};
        FetchedSignature fetched = FetchOnce(session, url, limits, cancel);
        // Attempts count from 1. With updateAttempts 3, attempts 1 and 2 retry only on
        // Unavailable, and the third result is returned whatever it is.
        if (fetched.end != SignatureFetchEnd::Unavailable || attempt >= limits.updateAttempts)
            return fetched;
        // A false return from the pause ends the loop and is reported as Cancelled.
        if (!PauseBeforeRetry(attempt, limits, cancel))
            return {SignatureFetchEnd::Cancelled, {}};
    }
}

} // namespace vantel
