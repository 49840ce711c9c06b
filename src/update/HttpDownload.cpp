/*
 * Fetches a URL into a local file through HttpGet. The limits come from CurrentNetworkLimits, and
 * the target's folders are made only once the status is 200. The body goes through a QSaveFile, so
 * the target changes only on a complete download.
 */
#include "update/HttpDownload.h"

#include "platform/Folders.h"
#include "update/HttpGet.h"
#include "update/NetworkLimits.h"

#include <QDir>
#include <QSaveFile>

namespace vantel {

namespace {

QString WithSlashes(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

QString ParentFolderOf(QString path) {
    path = WithSlashes(std::move(path));
    const qsizetype last = path.lastIndexOf(QLatin1Char('/'));
    // For "a\\b/c.txt" the path becomes "a/b/c.txt" and the result is "a/b"; a path with no slash
    // gives an empty string.
    return last < 0 ? QString() : path.left(last);
}

bool EnsureFolders(const QString& folder) {
    if (folder.isEmpty())
        return false;
    const QString path = WithSlashes(folder) + QLatin1Char('/');
    QDir here;
    // Starting at 1 skips a leading root slash, and doubled slashes are skipped. "x/y" becomes
    // "x/y/", which makes "x" and then "x/y". mkdir failures are ignored, so any non-empty folder
    // gives true.
    for (qsizetype i = 1; i < path.size(); ++i) {
        if (path[i] == QLatin1Char('/') && path[i - 1] != QLatin1Char('/'))
            here.mkdir(path.left(i));
    }
    return true;
}

bool DownloadToFile(const QString& url, const QString& localPath) {
    const QByteArray encoded = EncodeWebUrl(url);
    const QString target = WithSlashes(localPath);
    if (encoded.isEmpty() || target.isEmpty())
        return false;

    const NetworkLimits limits = CurrentNetworkLimits();
    HttpGetRequest request;
    request.url = encoded;
    request.agent = ApplicationName().toUtf8();
    request.http10 = true;
    request.connectTimeout = limits.connect;
    request.connectAttempts = limits.connectAttempts;
    request.idleTimeout = limits.idle;
    request.totalTimeout = limits.downloadTotal;

    // The body goes to a temporary file beside the target, which replaces the target only once
    // the whole body is in: a failed download never touches an existing copy.
    QSaveFile file(target);
    HttpGetSink sink;
    sink.onHeaders = [&](long status, std::optional<uint64_t>) {
        // Any status but 200 stops the download before a file is opened or a folder made.
        if (status != 200)
            return false;
        const QString parent = ParentFolderOf(target);
        if (!parent.isEmpty())
            EnsureFolders(parent);
        return file.open(QIODevice::WriteOnly);
    };
    sink.onData = [&](const char* data, size_t size) {
        return file.write(data, qint64(size)) == qint64(size);
    };
    if (HttpGet(request, sink) != HttpGetEnd::Complete) {
        // cancelWriting drops the temporary, so the existing target stays as it was.
        if (file.isOpen())
            file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace vantel
