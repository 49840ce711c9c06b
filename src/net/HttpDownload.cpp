#include "net/HttpDownload.h"

#include "net/HttpGet.h"
#include "net/NetworkLimits.h"
#include "platform/FileContents.h"
#include "platform/Folders.h"

#include <QDir>

namespace vantel {

namespace {

HttpGetRequest ConfigurationRequest(const QByteArray& encodedUrl, const std::atomic<int>* cancel) {
    return BoundedRequest(RequestKind::Configuration, encodedUrl, ApplicationName().toUtf8(),
                          CurrentNetworkLimits(), cancel);
}

} // namespace

// Local paths are taken as they are: on Linux a backslash is an ordinary character of a name.
QString ParentFolderOf(QString path) {
    const qsizetype last = path.lastIndexOf(QLatin1Char('/'));
    return last < 0 ? QString() : path.left(last);
}

bool EnsureFolders(const QString& folder) {
    if (folder.isEmpty())
        return false;
    const QString path = folder + QLatin1Char('/');
    QDir here;
    for (qsizetype i = 1; i < path.size(); ++i) {
        if (path[i] == QLatin1Char('/') && path[i - 1] != QLatin1Char('/'))
            here.mkdir(path.left(i));
    }
    return true;
}

std::optional<QByteArray> DownloadToMemory(const QString& url, qsizetype maxBytes,
                                           const std::atomic<int>* cancel) {
    const QByteArray encoded = EncodeWebUrl(url);
    if (encoded.isEmpty())
        return std::nullopt;
    const HttpGetRequest request = ConfigurationRequest(encoded, cancel);
    QByteArray body;
    HttpGetSink sink;
    sink.onHead = [&](const HttpResponseHead& head) {
        // An announced length beyond the limit is refused before any of the body is read.
        return head.status == 200 && head.length.value_or(0) <= uint64_t(maxBytes);
    };
    sink.onData = [&](const char* data, size_t size) {
        // A body without a length, or longer than it announced, is cut off at the limit.
        if (body.size() + qsizetype(size) > maxBytes)
            return false; // more than the caller can use: stop rather than take it all in
        body.append(data, qsizetype(size));
        return true;
    };
    if (HttpGet(request, sink) != HttpGetEnd::Complete)
        return std::nullopt;
    return body;
}

bool DownloadToFile(const QString& url, const QString& localPath, const std::atomic<int>* cancel) {
    if (localPath.isEmpty())
        return false;
    // The body is kept in memory (it is small) and replaces the file only once it is whole: a
    // failed download never touches an existing copy.
    const auto body = DownloadToMemory(url, kMaxDownloadedConfigBytes, cancel);
    if (!body)
        return false;
    const QString parent = ParentFolderOf(localPath);
    if (!parent.isEmpty())
        EnsureFolders(parent);
    return ReplaceFile(localPath, *body);
}

} // namespace vantel
