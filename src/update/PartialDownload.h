#pragma once
// The file an update download writes into and resumes: opened without following a link, private
// to the user, with the mirror's validator for its bytes kept in a small file beside it.
#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QString>

namespace vantel {

// Where the validator of the partial download at partial is kept: partial + ".validator".
QString ResumeValidatorPath(const QString& partial);

// The validator kept for partial; empty when there is none, it is larger than a validator can
// be, or it is not one that may be sent back.
[[nodiscard]] QByteArray ReadResumeValidator(const QString& partial);

// Keeps validator for partial (an empty one removes the file). False when it cannot be written.
[[nodiscard]] bool WriteResumeValidator(const QString& partial, const QByteArray& validator);

// Removes partial and its validator.
void DiscardPartialDownload(const QString& partial);

// Removes partial and its validator when it holds no bytes: nothing to resume.
void DiscardEmptyPartialDownload(const QString& partial);

class PartialDownload {
public:
    explicit PartialDownload(QString path) : m_path(std::move(path)) {}
    ~PartialDownload();
    PartialDownload(const PartialDownload&) = delete;
    PartialDownload& operator=(const PartialDownload&) = delete;

    // Opens what an earlier attempt left at the path for writing on. Anything there that is not
    // a plain file of this user with one name (a link, a folder, a device) is removed instead.
    // False when nothing usable is there.
    bool openExisting();
    // Makes the file anew, empty and readable by this user only (0600), creating missing folders
    // first; whatever had the name before is removed, never written through.
    bool create();

    bool isOpen() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }
    // Bytes in the file; 0 when it is not open.
    uint64_t size() const;
    // Empties the open file; the next write goes to its start.
    bool truncate();
    // Appends at the end of the file.
    bool write(const char* data, size_t size);
    void close();

private:
    QString m_path;
    int m_fd = -1;
};

// Makes ready the download of the release whose SHA-256 is sha256 beside the running executable:
// ".<name>.<first 16 hex digits of sha256>.part". This user's other partial downloads of that
// shape (other releases', fresh names taken earlier, older launchers' temporaries) are removed
// there; the release's own is kept for resuming. When that name (or its validator's) cannot be
// had, because another user's file, a folder or anything else this user cannot remove holds it,
// the download gets a fresh name of the same shape instead, made exclusively (0600, never
// through a link): ".<name>.<16 hex of sha256>.<16 random hex>.part". Nothing when the folder
// cannot take a file.
[[nodiscard]] std::optional<QString> PrepareReleaseDownload(const QString& running,
                                                            const QByteArray& sha256);

} // namespace vantel
