#pragma once
// Root as a player. Root may write and remove any file whatever its mode, owner or folder; a
// player cannot remove another user's file from a folder with the sticky bit, nor write a file
// that is not theirs. While a PlayerRights lives, the calling thread, and every thread it starts
// meanwhile, works without the capabilities that override those rules (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER), as a player would; they come back when it goes. For any
// other user nothing changes: they never had them. Beside it, the other users a shared install
// folder has: whoever installed the game for everyone, and another player.
#include <cstdint>
#include <QString>
#include <sys/types.h>

namespace vantel::test {

// Other users of the machine, by number (no account is needed to own a file).
inline constexpr uid_t kInstaller = 4243;
inline constexpr uid_t kOtherPlayer = 4242;

// Makes folder (created when missing) a shared install folder of kInstaller's with mode: 01777
// lets every user add files and only a file's owner remove it, 0777 lets anyone remove any.
// False when it cannot (only root can give a folder away).
[[nodiscard]] bool MakeSharedInstallFolder(const QString& folder, mode_t mode);

// Gives the file, folder or link at path (the link itself) to kOtherPlayer.
[[nodiscard]] bool GiveToOtherPlayer(const QString& path);

class PlayerRights {
public:
    PlayerRights();
    ~PlayerRights();
    PlayerRights(const PlayerRights&) = delete;
    PlayerRights& operator=(const PlayerRights&) = delete;

    // False when the capabilities could not be read or dropped.
    bool ok() const { return m_ok; }

private:
    uint32_t m_savedEffective[2] = {};
    bool m_dropped = false;
    bool m_ok = false;
};

} // namespace vantel::test
