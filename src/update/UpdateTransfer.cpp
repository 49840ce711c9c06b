#include "update/UpdateTransfer.h"

#include "net/HttpGet.h"
#include "net/NetworkLimits.h"
#include "update/PartialDownload.h"
#include "update/ResumeRules.h"
#include "update/UpdateSession.h"

#include <algorithm>
#include <random>
#include <thread>

namespace vantel {

namespace {

constexpr int kFailed = 3;
// Large reads keep a big download as fast as a plain client; progress still follows each read.
constexpr long kReadBytes = 128 * 1024;

enum class Attempt { Complete, Short, Failed, Cancelled };

// One request for the file. With bytes on disk and the validator the mirror sent for them, it
// asks only for the rest ("Range", guarded by "If-Range"); whatever the mirror answers that does
// not continue those bytes exactly starts the file over.
Attempt TransferOnce(void* context, TransferProgress& progress, const UpdateSession& session,
                     const QByteArray& url, PartialDownload& file, QByteArray& validator,
                     const NetworkLimits& limits) {
    const uint64_t cap = std::min(progress.maxBytes, kMaxUpdateBytes);
    const uint64_t onDisk = file.isOpen() ? file.size() : 0;
    // Nothing is left to ask for at the cap: a file that long is complete or not the release.
    const uint64_t offset = !validator.isEmpty() && onDisk < cap ? onDisk : 0;
    progress.received = offset;
    progress.total = 0;
    progress.exceededMax = false;

    bool writeFailed = false, tooLong = false, startOver = false, accepted = false;
    uint64_t limit = cap;                // the body may not carry the file past this
    std::optional<uint64_t> expectedEnd; // the file's size once this body is in, when announced
    HttpGetSink sink;
    sink.onHead = [&](const HttpResponseHead& head) {
        const RangeVerdict verdict = JudgeRangeAnswer(
            offset, head.status, head.length, head.contentRange, progress.expectedSize, cap);
        switch (verdict.answer) {
        case RangeAnswer::Refused:
            return false;
        case RangeAnswer::TooLarge:
            progress.exceededMax = true;
            return false;
        case RangeAnswer::StartOver:
            startOver = true;
            return false;
        case RangeAnswer::Whole:
            // The bytes on disk are of no use now: the body is the file from its first byte.
            validator = ResumeValidator(head.etag, head.lastModified);
            if (!(file.isOpen() ? file.truncate() : file.create()) ||
                !WriteResumeValidator(file.path(), validator)) {
                writeFailed = true;
                return false;
            }
            progress.received = 0;
            if (head.length)
                expectedEnd = head.length;
            break;
        case RangeAnswer::Append:
            limit = verdict.bodyEnd;
            expectedEnd = verdict.bodyEnd;
            break;
        }
        accepted = true;
        progress.total = verdict.fileSize;
        return true;
    };
    sink.onData = [&](const char* data, size_t size) {
        if (progress.received + size > limit) {
            // Not the file that was offered: asking again would not help. A range body longer
            // than it said is merely unusable.
            if (limit == cap)
                tooLong = progress.exceededMax = true;
            else
                startOver = true;
            return false;
        }
        if (!file.write(data, size)) {
            writeFailed = true;
            return false;
        }
        progress.received += size;
        if (progress.onProgress)
            progress.onProgress(progress.total, progress.received, context);
        return true;
    };

    HttpGetRequest request = UpdateSessionRequest(session, url, limits, progress.cancel);
    request.totalTimeout = limits.updateAttemptTotal;
    request.bufferSize = kReadBytes;
    if (offset > 0) {
        request.headers.push_back("Range: bytes=" + QByteArray::number(offset) + '-');
        request.headers.push_back("If-Range: " + validator);
    }
    const HttpGetEnd end = HttpGet(request, sink);

    if (end == HttpGetEnd::Cancelled)
        return Attempt::Cancelled; // what arrived stays on disk, for the next start to resume
    if (writeFailed || tooLong) {
        // A full disk, a folder without rights or a body beyond the limit: a torn file helps
        // nobody and takes space.
        file.close();
        DiscardPartialDownload(file.path());
        validator.clear();
        return Attempt::Failed;
    }
    if (startOver) {
        // From zero on the next attempt, without a range.
        if (file.isOpen())
            file.truncate();
        WriteResumeValidator(file.path(), {});
        validator.clear();
        return Attempt::Short;
    }
    if (!accepted)
        return Attempt::Failed; // no connection, no answer, or a status that is not accepted
    if (end != HttpGetEnd::Complete)
        return Attempt::Short;
    // Without an announced length, a body that ended cleanly is the whole file.
    if (expectedEnd && file.size() != *expectedEnd)
        return Attempt::Short;
    return Attempt::Complete;
}

// Waits before the next attempt: the pause doubles each time up to a cap, with a random part
// so that many launchers do not return in step. False when cancelled meanwhile.
bool PauseBeforeRetry(int attempt, const NetworkLimits& limits, const TransferProgress& progress) {
    using namespace std::chrono;
    const auto doubled = limits.backoffFirst * (int64_t(1) << std::min(attempt - 1, 20));
    const milliseconds pause = std::min<milliseconds>(doubled, limits.backoffCap);
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int64_t> spread(pause.count() / 2, pause.count());
    const auto until = steady_clock::now() + milliseconds(spread(random));
    for (auto now = steady_clock::now(); now < until; now = steady_clock::now()) {
        if (progress.cancelled())
            return false;
        std::this_thread::sleep_for(std::min<steady_clock::duration>(until - now, 20ms));
    }
    return !progress.cancelled();
}

} // namespace

bool OpenUpdateSession(TransferProgress& progress, const QString& gameName) {
    if (!HttpReady())
        return false;
    auto session = std::make_shared<UpdateSession>();
    session->agent = gameName == QLatin1String("tavo") ? QByteArrayLiteral("ashenmere Downloader")
                                                       : QByteArrayLiteral("duskharbor Downloader");
    progress.hInternet = std::move(session);
    return true;
}

QString UpdateRequestUrl(const QString& url, const QDateTime& now) {
    QString request = url.toLower();
    request.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return request + QStringLiteral("?time=") + now.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral("%20") + now.toString(QStringLiteral("HH:mm:ss"));
}

int TransferUpdateFile(void* context, TransferProgress& progress, const QString& url,
                       const QString& localPath) {
    if (!progress.hInternet)
        return kFailed;
    const NetworkLimits limits = CurrentNetworkLimits();
    // A local path is used as it is: a backslash is an ordinary character of a file name here.
    PartialDownload file(localPath);
    // What an earlier run left is resumed only with the validator the mirror sent for it.
    QByteArray validator;
    if (file.openExisting())
        validator = ReadResumeValidator(localPath);
    for (int attempt = 1;; ++attempt) {
        if (progress.cancelled())
            return kFailed;
        // A new stamp for every attempt, so no cache on the way can answer it.
        const QByteArray request =
            EncodeWebUrl(UpdateRequestUrl(url, QDateTime::currentDateTime()));
        if (request.isEmpty())
            return kFailed;
        switch (TransferOnce(context, progress, *progress.hInternet, request, file, validator,
                             limits)) {
        case Attempt::Complete:
            return 0;
        case Attempt::Failed:
        case Attempt::Cancelled:
            return kFailed;
        case Attempt::Short:
            break;
        }
        if (attempt >= limits.updateAttempts || !PauseBeforeRetry(attempt, limits, progress))
            return kFailed;
    }
}

int UpdatePercent(uint64_t received, uint64_t total) {
    if (total == 0)
        return 0;
    if (received >= total)
        return 100;
    // received * 100 would overflow 64 bits for files beyond 184 petabytes: take the two
    // decimal digits of received / total one at a time, each by repeated addition modulo
    // total, so no step ever exceeds total.
    int percent = 0;
    uint64_t remainder = received; // always below total
    for (int digit = 0; digit < 2; ++digit) {
        uint64_t scaled = 0; // remainder * 10 modulo total
        int quotient = 0;
        for (int i = 0; i < 10; ++i) {
            if (scaled >= total - remainder) {
                scaled -= total - remainder;
                ++quotient;
            } else {
                scaled += remainder;
            }
        }
        percent = percent * 10 + quotient;
        remainder = scaled;
    }
    return percent;
}

} // namespace vantel
