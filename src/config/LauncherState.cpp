/*
 * Reads, edits and writes the launcher's keyed state file, and stores the typed records (last
 * failed update, probation, highest configuration serial, fetch failure time) under fixed keys.
 * Parse and set share one key rule, and no stored value holds a control character, so a value
 * written out can neither break a line nor start a new key. The typed readers give nothing rather
 * than a partial record when any of their keys is missing or malformed.
 */
#include "config/LauncherState.h"

#include "config/Decimal.h"
#include "config/GameDataFolder.h"
#include "platform/FileContents.h"

#include <array>
#include <climits>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <utility>

namespace vantel {

namespace {

constexpr int kMaxKeyLength = 64;

// Only lowercase ASCII letters, digits, '.', '_' and '-', from 1 to 64 characters.
// "update.failed.version" passes; "Update" or an empty key fails.
bool IsKey(const QString& key) {
    if (key.isEmpty() || key.size() > kMaxKeyLength)
        return false;
    for (QChar c : key) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' ||
                             c == u'_' || c == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

bool HasControl(const QString& text) {
    for (QChar c : text) {
        // Other_Control covers line feed, carriage return, tab and the other control codes, so a
        // value holding one could split a line.
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

const QString kFailedVersion = QStringLiteral("update.failed.version");
const QString kFailedKind = QStringLiteral("update.failed.kind");
const QString kFailedTime = QStringLiteral("update.failed.time");
const QString kFailedCount = QStringLiteral("update.failed.count");
const QString kHighestSerial = QStringLiteral("config.serial");
const QString kFetchFailedTime = QStringLiteral("config.failed.time");
const QString kProbationDigest = QStringLiteral("update.probation.sha256");
const QString kProbationVersion = QStringLiteral("update.probation.version");
const QString kProbationStarts = QStringLiteral("update.probation.starts");

// Maps each failure kind to the name stored in the file, and back. A stored name not found here
// makes LastFailedUpdate give nothing.
constexpr std::array<std::pair<UpdateFailureKind, const char*>, 5> kKindNames{{
    {UpdateFailureKind::Download, "download"},
    {UpdateFailureKind::Signature, "signature"},
    {UpdateFailureKind::Swap, "swap"},
    {UpdateFailureKind::Rollback, "rollback"},
    {UpdateFailureKind::Folder, "folder"},
}};

} // namespace

LauncherState LauncherState::Parse(const QByteArray& text) {
    LauncherState state;
    for (const QByteArray& rawLine : text.split('\n')) {
        QByteArray line = rawLine;
        // Splitting on '\n' and then dropping one trailing '\r' accepts both LF and CRLF files.
        // The empty piece after a final newline has no '=' and is skipped.
        if (line.endsWith('\r'))
            line.chop(1);
        // A new stateless decoder for each line keeps one bad line's error from reaching the next
        // one. A line that is not valid UTF-8 is dropped whole.
        auto decode = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decode(line);
        if (decode.hasError())
            continue;
        // Only the first '=' splits the line, so "a=b=c" gives key "a" and value "b=c". An empty
        // value is kept.
        const qsizetype equals = decoded.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = decoded.left(equals);
        const QString value = decoded.mid(equals + 1);
        if (!IsKey(key) || HasControl(value))
            continue;
        // A repeated key overwrites the earlier one, so the last line wins.
        state.m_entries[key] = value;
    }
    return state;
}

QByteArray LauncherState::format() const {
    QByteArray text;
    // The std::map iterates sorted by key, so the same entries always format to the same bytes.
    for (const auto& [key, value] : m_entries)
        text += key.toUtf8() + '=' + value.toUtf8() + '\n';
    return text;
}

std::optional<QString> LauncherState::value(const QString& key) const {
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second;
}

void LauncherState::set(const QString& key, const QString& value) {
    // A key outside the rule is ignored, and any entry already stored under it stays.
    if (!IsKey(key))
        return;
    QString clean;
    for (QChar c : value) {
        // Control characters are removed rather than refused, so "1\n2" is stored as "12".
        if (c.category() != QChar::Other_Control)
            clean += c;
    }
    m_entries[key] = clean;
}

void LauncherState::remove(const QString& key) {
    m_entries.erase(key);
}

QString LauncherStatePath(const RemoteConfigValues& config) {
    const auto folder = GameDataFolder(config);
    // An empty path stands for no Documents folder.
    return folder ? *folder + QString::fromUtf16(kLauncherStateFileName) : QString();
}

LauncherState ReadLauncherState(const QString& path) {
    const auto text = ReadFileCapped(path, kMaxLauncherStateBytes);
    return text ? LauncherState::Parse(*text) : LauncherState();
}

bool WriteLauncherState(const QString& path, const LauncherState& state) {
    // The game data folder may not exist yet on a first start.
    QDir().mkpath(QFileInfo(path).path());
    return ReplaceFile(path, state.format());
}

std::optional<FailedUpdate> LastFailedUpdate(const LauncherState& state) {
    const auto version = state.value(kFailedVersion);
    const auto kindName = state.value(kFailedKind);
    const auto time = state.value(kFailedTime);
    const auto count = state.value(kFailedCount);
    // All four keys must be present; any one missing means no record.
    if (!version || !kindName || !time || !count)
        return std::nullopt;
    FailedUpdate failure;
    failure.version = *version;
    bool kindKnown = false;
    for (const auto& [kind, name] : kKindNames) {
        if (*kindName == QLatin1String(name)) {
            failure.kind = kind;
            kindKnown = true;
        }
    }
    const auto timeValue = ParseDecimal(*time);
    const auto countValue = ParseDecimal(*count);
    // The time must fit int64_t and the count must be between 1 and INT_MAX. A count of 0 rejects
    // the whole record.
    if (!kindKnown || !timeValue || *timeValue > uint64_t(INT64_MAX) || !countValue ||
        *countValue < 1 || *countValue > uint64_t(INT_MAX))
        return std::nullopt;
    failure.time = int64_t(*timeValue);
    failure.count = int(*countValue);
    return failure;
}

void SetLastFailedUpdate(LauncherState& state, const FailedUpdate& failure) {
    state.set(kFailedVersion, failure.version);
    for (const auto& [kind, name] : kKindNames) {
        if (kind == failure.kind)
            state.set(kFailedKind, QLatin1String(name));
    }
    state.set(kFailedTime, QString::number(failure.time));
    state.set(kFailedCount, QString::number(failure.count));
}

std::optional<ProbationRecord> ProbationOf(const LauncherState& state) {
    const auto digest = state.value(kProbationDigest);
    const auto version = state.value(kProbationVersion);
    const auto starts = state.value(kProbationStarts);
    if (!digest || !version || !starts)
        return std::nullopt;
    const auto count = ParseDecimal(*starts);
    // fromHex skips characters that are not hex, so the length checks and the re-encoding check
    // are needed. Uppercase "AB…" re-encodes as "ab…" and is refused, so only 64 lowercase hex
    // digits pass.
    const QByteArray sha256 = QByteArray::fromHex(digest->toLatin1());
    // Starts above 1000 are refused, which also makes the int conversion below lossless.
    if (digest->size() != 64 || sha256.size() != 32 || sha256.toHex() != digest->toLatin1() ||
        !count || *count > 1000)
        return std::nullopt;
    return ProbationRecord{sha256, *version, int(*count)};
}

void SetProbation(LauncherState& state, const ProbationRecord& record) {
    // toHex writes lowercase, the only form ProbationOf accepts.
    state.set(kProbationDigest, QString::fromLatin1(record.sha256.toHex()));
    state.set(kProbationVersion, record.version);
    state.set(kProbationStarts, QString::number(record.starts));
}

void ClearProbation(LauncherState& state) {
    state.remove(kProbationDigest);
    state.remove(kProbationVersion);
    state.remove(kProbationStarts);
}

void RecordConfigFetchFailure(LauncherState& state, int64_t time) {
    state.set(kFetchFailedTime, QString::number(time));
}

std::optional<uint64_t> HighestAcceptedSerial(const LauncherState& state) {
    const auto text = state.value(kHighestSerial);
    // A serial stored in a malformed form reads as nothing, and RaiseHighestAcceptedSerial then
    // overwrites it with any serial it is given.
    return text ? ParseDecimal(*text) : std::nullopt;
}

void RaiseHighestAcceptedSerial(LauncherState& state, uint64_t serial) {
    const auto highest = HighestAcceptedSerial(state);
    // With 7 recorded, 5 or 7 leaves the entry as it is, while 9 replaces it.
    if (!highest || serial > *highest)
        state.set(kHighestSerial, QString::number(serial));
}

} // namespace vantel
