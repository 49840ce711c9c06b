#pragma once
// The configuration document's download (DownloadToFile, one blocking call) and the path rules
// the downloads use. The update's own transfer is in UpdateTransfer.h.
#include "config/SizeLimits.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QString>

namespace vantel {

// Fetches url into memory (the proxy of the environment applies, HTTP/1.0, agent = the
// application's name, up to 5 redirects to http or https): the body when the server answered
// 200 and the whole body arrived, with at most maxBytes; otherwise nothing. Only http and https
// addresses are fetched. A longer announced length is refused before the body is read, and a
// body that grows past maxBytes is cut off. A raised cancel flag ends it early.
[[nodiscard]] std::optional<QByteArray> DownloadToMemory(const QString& url, qsizetype maxBytes,
                                                         const std::atomic<int>* cancel = nullptr);

// Fetches url as DownloadToMemory does, with at most kMaxDownloadedConfigBytes, into localPath.
// True only when the whole body arrived and the file was replaced in one step (a link at
// localPath is replaced, never written through); otherwise an existing file is left exactly as
// it was. The missing folders of localPath are made once the body is in.
[[nodiscard]] bool DownloadToFile(const QString& url, const QString& localPath,
                                  const std::atomic<int>* cancel = nullptr);

// The folder part of path, without its trailing separator; empty when path holds no '/'.
// A backslash is part of a name, never a separator.
QString ParentFolderOf(QString path);

// Creates every missing level of folder (separated by '/'). False only for an empty path;
// levels that cannot be made are passed over (the write that follows reports the failure).
bool EnsureFolders(const QString& folder);

} // namespace vantel
