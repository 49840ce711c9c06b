#include "update/SignedUpdate.h"

#include "update/HttpGet.h"
#include "update/NetworkLimits.h"
#include "update/UpdateSession.h"
#include "update/UpdateSignature.h"

#include <optional>
#include <QFile>

namespace vantel {

namespace {

constexpr qsizetype kSignatureBytes = 64;

// The raw signature at url (asked like the update itself: same agent, no proxy, time stamp).
// Nothing unless the answer is 200 with a body of at most the signature's size.
std::optional<QByteArray> FetchSignature(const UpdateSession& session, const QString& url) {
    const NetworkLimits limits = CurrentNetworkLimits();
    HttpGetRequest request = UpdateSessionRequest(
        session, EncodeWebUrl(UpdateRequestUrl(url, QDateTime::currentDateTime())), limits);
    if (request.url.isEmpty())
        return std::nullopt;
    request.totalTimeout = limits.downloadTotal;

    QByteArray signature;
    HttpGetSink sink;
    sink.onHeaders = [](long status, std::optional<uint64_t>) { return status == 200; };
    sink.onData = [&](const char* data, size_t size) {
        if (signature.size() + qsizetype(size) > kSignatureBytes)
            return false; // not a signature: stop reading rather than take it all in
        signature.append(data, qsizetype(size));
        return true;
    };
    if (HttpGet(request, sink) != HttpGetEnd::Complete)
        return std::nullopt;
    return signature;
}

} // namespace

UpdateDownloadResult DownloadSignedUpdate(void* context, TransferProgress& progress,
                                          const QString& baseUrl, const QString& target,
                                          PinnedFile& verified) {
    verified = PinnedFile();
    const QString url = baseUrl + QString::fromUtf16(kUpdateFileName);
    // A local path is used as it is: a backslash is an ordinary character of a file name here.
    if (TransferUpdateFile(context, progress, url, target) != 0)
        return UpdateCancelRequested.load() ? UpdateDownloadResult::Cancelled
                                            : UpdateDownloadResult::Failed;

    const auto signature = FetchSignature(*progress.hInternet, url + QStringLiteral(".sig"));
    if (UpdateCancelRequested.load()) {
        QFile::remove(target); // never checked, so never kept
        return UpdateDownloadResult::Cancelled;
    }
    // The check reads the file through the descriptor that the swap later installs from.
    PinnedFile file = PinnedFile::Open(target);
    // An unverified file is removed at once, so it can neither be started nor loop the update.
    if (!signature || !VerifyUpdateSignature(file, *signature) || !file.makeExecutableAndFlush()) {
        QFile::remove(target);
        return UpdateDownloadResult::BadSignature;
    }
    verified = std::move(file);
    return UpdateDownloadResult::Complete;
}

} // namespace vantel
