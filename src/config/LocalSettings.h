#pragma once
// The few values the launcher keeps between runs: the game window's size and state, the game
// server last entered and the launcher version that wrote the file.
#include <array>
#include <QString>
#include <QStringView>

namespace vantel {

struct RemoteConfigValues;

struct LocalSettings {
    QString version;  // launcher version that last wrote the file
    QString platform; // platform name as read; only ever written back anew
    QString server_id = QStringLiteral("1");
    int win_width = 1264;
    int win_height = 685;
    bool win_fullscreen = true;

    bool operator==(const LocalSettings&) const = default;
};

// The keys of the settings file, in the order a line is tested for them.
inline constexpr std::array<const char*, 6> kSettingsKeys{
    "version", "platform", "server_id", "win_width", "win_height", "win_fullscreen"};

// The settings file, "pelmo_<GameName>.cfg", and the read-only second file whose values win.
QString SettingsFileName(const RemoteConfigValues& config);
inline constexpr char16_t kSecondSettingsFileName[] = u"pelmo_tavo_sirel.cfg";

// Applies one line of a settings file: each of the six key names found anywhere in the line
// sets its field from what remains after every "key=" is removed.
void ApplySettingsLine(QString line, LocalSettings& settings);

// Applies every line of a settings file; a missing or unreadable file changes nothing.
void ReadSettingsFile(const QString& path, LocalSettings& settings);

// Resets server_id, then reads the settings file and the second file from the game folder.
void ReadLocalSettings(const RemoteConfigValues& config, LocalSettings& settings);

// The six lines the launcher writes: its own version and platform, then the four values.
[[nodiscard]] QByteArray FormatSettingsFile(const RemoteConfigValues& config,
                                            const LocalSettings& settings);

// Replaces the settings file in one step, so a crash leaves the old or the new content; a link
// at its name is replaced, never written through. Creates the game folder when it is missing.
// Returns false when nothing was written.
[[nodiscard]] bool SaveLocalSettings(const RemoteConfigValues& config,
                                     const LocalSettings& settings);

} // namespace vantel
