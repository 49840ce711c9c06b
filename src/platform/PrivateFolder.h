#pragma once
// Where the launcher keeps state that another user must not be able to plant or redirect: the
// single-instance lock and the banner movie. Never the shared temporary folder.
#include <optional>
#include <QString>
#include <sys/types.h>

namespace vantel {

// True when path is a folder itself (not a link to one), owned by uid, with mode 0700.
bool IsPrivateFolder(const QString& path, uid_t uid);

// The runtime folder (XDG_RUNTIME_DIR) when it is the player's private folder; otherwise
// "vantel" under the player's cache folder, else under the player's data folder, made with mode
// 0700 when missing and checked the same way. Nothing when no folder qualifies.
std::optional<QString> PlayerPrivateFolder();

} // namespace vantel
