#pragma once
// Which build a file is: its SHA-256, as a signed release names it.
#include "config/VantelRelease.h"

#include <QByteArray>
#include <QString>

namespace vantel {

// The SHA-256 of the file at path (at most the largest release); empty when it cannot be read.
[[nodiscard]] QByteArray FileSha256(const QString& path);

// True when the file at path is the release's file: its size and SHA-256.
[[nodiscard]] bool IsReleaseFile(const QString& path, const VantelRelease& release);

} // namespace vantel
