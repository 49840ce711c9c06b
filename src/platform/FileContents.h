#pragma once
// Whole small files the launcher keeps (settings, state, a downloaded document, the banner): read
// with a cap, and replaced in one step without ever writing through a link.
#include <optional>
#include <QByteArray>
#include <QString>

namespace vantel {

// The bytes of the file at path; nothing when it cannot be read whole or holds more than
// maxBytes (a file that grows while it is read is caught too).
[[nodiscard]] std::optional<QByteArray> ReadFileCapped(const QString& path, qint64 maxBytes);

// Replaces path with bytes through a new temporary file beside it and a rename: a link at path
// is replaced, never followed, and a crash leaves the old or the new content.
[[nodiscard]] bool ReplaceFile(const QString& path, const QByteArray& bytes);

} // namespace vantel
