#pragma once
// A file opened once and held. Its bytes are read through the open descriptor, and its path is
// trusted only while it still names that same file, so what was checked is what gets used.
#include <optional>
#include <QByteArray>
#include <QString>

namespace vantel {

class PinnedFile {
public:
    PinnedFile() = default;
    ~PinnedFile();
    PinnedFile(PinnedFile&& other) noexcept;
    PinnedFile& operator=(PinnedFile&& other) noexcept;
    PinnedFile(const PinnedFile&) = delete;
    PinnedFile& operator=(const PinnedFile&) = delete;

    // Opens a regular file for reading without following a symbolic link at path; an empty
    // object when that fails.
    [[nodiscard]] static PinnedFile Open(const QString& path);

    bool isOpen() const { return m_fd >= 0; }
    QString path() const { return m_path; }

    // The whole file read from the descriptor, or nothing when it holds more than maxBytes or
    // cannot be read.
    [[nodiscard]] std::optional<QByteArray> readAll(qint64 maxBytes) const;

    // True when path names the held file itself (same device and inode, not a link to it).
    [[nodiscard]] bool isNamedBy(const QString& path) const;

    // Gives the held file the launcher's executable mode and flushes it to disk. In a folder
    // without modes, a file its owner can already run counts as executable.
    [[nodiscard]] bool makeExecutableAndFlush() const;

    // Closes the descriptor.
    void close();

private:
    int m_fd = -1;
    QString m_path;
};

// Flushes a folder's entries to disk, so a rename made in it survives a power cut.
[[nodiscard]] bool FlushFolder(const QString& folder);

} // namespace vantel
