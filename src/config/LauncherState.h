#pragma once
// What the launcher remembers between runs apart from the six-line settings file: a small
// keyed text file ("key=value" lines) beside the settings. Another program could have written
// it, so it is read defensively; keys the launcher does not know are kept as they are.
#include "config/SizeLimits.h"

#include <cstdint>
#include <map>
#include <optional>
#include <QByteArray>
#include <QString>

namespace vantel {

// The file's name in the game data folder.
inline constexpr char16_t kLauncherStateFileName[] = u"vantel_state.txt";

struct RemoteConfigValues;
// The state file of the game config names (in its data folder); empty when there is none.
[[nodiscard]] QString LauncherStatePath(const RemoteConfigValues& config);

class LauncherState {
public:
    // The entries of text. Lines without "=", with a key outside [a-z0-9._-] (at most 64
    // characters), with a control character or not UTF-8 are skipped; a later line wins.
    static LauncherState Parse(const QByteArray& text);
    QByteArray format() const;

    std::optional<QString> value(const QString& key) const;
    // Sets key (which must follow the key rule) to value; control characters are dropped.
    void set(const QString& key, const QString& value);
    void remove(const QString& key);

    bool operator==(const LauncherState&) const = default;

private:
    std::map<QString, QString> m_entries;
};

// The state in the file at path; empty when it is missing, unreadable or too large.
[[nodiscard]] LauncherState ReadLauncherState(const QString& path);

// Replaces the file at path in one step (a crash leaves the old or the new content), making its
// folder first when it is missing; a link at path is replaced, never written through.
[[nodiscard]] bool WriteLauncherState(const QString& path, const LauncherState& state);

// Why an offered update did not become the running launcher.
enum class UpdateFailureKind {
    Download,  // the download did not complete after its bounded tries
    Signature, // the download did not verify
    Swap,      // the new file could not be put in place or started
    Rollback,  // the new build did not come up and the old one was put back
    Folder,    // the install folder cannot take the new file
};

struct FailedUpdate {
    QString version; // the offered version
    UpdateFailureKind kind = UpdateFailureKind::Swap;
    int64_t time = 0; // seconds since the epoch
    int count = 1;    // failures of this version in a row

    bool operator==(const FailedUpdate&) const = default;
};

// The last failed update the state records; nothing when none is recorded or it is malformed.
[[nodiscard]] std::optional<FailedUpdate> LastFailedUpdate(const LauncherState& state);
void SetLastFailedUpdate(LauncherState& state, const FailedUpdate& failure);

// A new build between its swap and its health point (the panel shown with the login page
// loaded, or the game window shown).
struct ProbationRecord {
    QByteArray sha256; // the new build's SHA-256, 32 raw bytes
    QString version;   // the version it was offered as
    int starts = 0;    // its starts so far that have not reached the health point

    bool operator==(const ProbationRecord&) const = default;
};

// The build on probation; nothing when none is recorded or the entry is malformed.
[[nodiscard]] std::optional<ProbationRecord> ProbationOf(const LauncherState& state);
void SetProbation(LauncherState& state, const ProbationRecord& record);
void ClearProbation(LauncherState& state);

// When the configuration fetch last failed while the player was in the game (seconds since
// the epoch): kept instead of a box over the game.
void RecordConfigFetchFailure(LauncherState& state, int64_t time);

// The highest release serial of a signed configuration the launcher has accepted; nothing when
// none was recorded or the entry is not a decimal number.
[[nodiscard]] std::optional<uint64_t> HighestAcceptedSerial(const LauncherState& state);
// Records serial when it is higher than the one recorded; a lower one never replaces it.
void RaiseHighestAcceptedSerial(LauncherState& state, uint64_t serial);

} // namespace vantel
