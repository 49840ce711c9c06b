/*
 * Holds one regular file open by descriptor from Open until close or destruction, and does all
 * later work through that descriptor, not the path: readAll reads it, isNamedBy compares it with
 * what a path names now, and makeExecutableAndFlush changes its mode. A move hands the descriptor
 * over and leaves the source closed.
 */
#include "platform/PinnedFile.h"

#include "platform/FileMode.h"

#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vantel {

PinnedFile::~PinnedFile() {
    close();
}

// The source is left at -1, so its destructor and close no longer close the descriptor now owned
// here.
PinnedFile::PinnedFile(PinnedFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

PinnedFile& PinnedFile::operator=(PinnedFile&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

PinnedFile PinnedFile::Open(const QString& path) {
    PinnedFile file;
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the last part of path is a symbolic link; O_CLOEXEC
    // keeps the descriptor from programs this process starts.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return file;
    struct stat info {};
    // The type comes from the opened descriptor, not from the path, so it describes the file
    // actually held.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return file;
    }
    file.m_fd = fd;
    file.m_path = path;
    return file;
}

std::optional<QByteArray> PinnedFile::readAll(qint64 maxBytes) const {
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || info.st_size > maxBytes)
        return std::nullopt;
    QByteArray data;
    data.resize(qsizetype(info.st_size));
    qint64 done = 0;
    // A file that shrank makes pread return 0 before the size is reached, which gives nothing:
    // size 10 taken, file cut to 6, the read at offset 6 returns 0.
    while (done < data.size()) {
        const ssize_t n = ::pread(m_fd, data.data() + done, size_t(data.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += n;
    }
    // A file that grew meanwhile is not the file whose size was taken.
    char extra = 0;
    if (::pread(m_fd, &extra, 1, done) != 0)
        return std::nullopt;
    return data;
}

bool PinnedFile::isNamedBy(const QString& path) const {
    struct stat held {
    }, named{};
    // lstat, not stat: a link to the held file has an inode of its own, so it never matches.
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 &&
           ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool PinnedFile::makeExecutableAndFlush() const {
    if (m_fd < 0)
        return false;
    if (::fchmod(m_fd, kExecutableMode) != 0) {
        // Folders without modes (FAT, some network folders) give every file the mode of the
        // mount: enough when that lets its owner run it.
        struct stat info {};
        if (::fstat(m_fd, &info) != 0 || (info.st_mode & S_IXUSR) == 0)
            return false;
    }
    return ::fsync(m_fd) == 0;
}

void PinnedFile::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool FlushFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

} // namespace vantel
