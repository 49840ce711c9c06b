#include "update/PartialDownload.h"

#include "update/ResumeRules.h"

#include <cerrno>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace vantel {

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// A name and nothing behind it followed: a link at path is removed itself.
void Unlink(const QString& path) {
    ::unlink(Native(path).constData());
}

// Opens path for reading and writing without following a link at its last step; a FIFO or
// device never blocks the open.
int OpenNoFollow(const QString& path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(Native(path).constData(),
                    flags | O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A plain file of this user that no other name shares.
bool IsPlainOwnFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
           info.st_uid == ::geteuid();
}

} // namespace

QString ResumeValidatorPath(const QString& partial) {
    return partial + QStringLiteral(".validator");
}

QByteArray ReadResumeValidator(const QString& partial) {
    const int fd = OpenNoFollow(ResumeValidatorPath(partial), 0);
    if (fd < 0)
        return {};
    QByteArray value;
    if (IsPlainOwnFile(fd)) {
        // One byte more than a validator may have tells an oversized file from a full one.
        char buffer[kMaxValidatorBytes + 1];
        ssize_t got = 0;
        do {
            got = ::read(fd, buffer, sizeof buffer);
        } while (got < 0 && errno == EINTR);
        if (got > 0 && got <= kMaxValidatorBytes)
            value = QByteArray(buffer, qsizetype(got));
    }
    ::close(fd);
    return IsSendableValidator(value) ? value : QByteArray();
}

bool WriteResumeValidator(const QString& partial, const QByteArray& validator) {
    const QString path = ResumeValidatorPath(partial);
    Unlink(path);
    if (validator.isEmpty())
        return true;
    const int fd = OpenNoFollow(path, O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, validator.constData(), size_t(validator.size())) == ssize_t(validator.size());
    ::close(fd);
    if (!written)
        Unlink(path);
    return written;
}

void DiscardPartialDownload(const QString& partial) {
    Unlink(partial);
    Unlink(ResumeValidatorPath(partial));
}

void DiscardEmptyPartialDownload(const QString& partial) {
    struct stat info {};
    if (::lstat(Native(partial).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size == 0)
        DiscardPartialDownload(partial);
}

PartialDownload::~PartialDownload() {
    close();
}

bool PartialDownload::openExisting() {
    close();
    const int fd = OpenNoFollow(m_path, 0);
    if (fd < 0) {
        if (errno != ENOENT)
            Unlink(m_path); // a link, or something that cannot be written: not ours to resume
        return false;
    }
    if (!IsPlainOwnFile(fd) || ::lseek(fd, 0, SEEK_END) < 0) {
        ::close(fd);
        Unlink(m_path);
        return false;
    }
    m_fd = fd;
    return true;
}

bool PartialDownload::create() {
    close();
    const QString folder = QFileInfo(m_path).path();
    QDir().mkpath(folder);
    Unlink(m_path);
    // Exclusive: if something appears at the name between the unlink and here, it is not used.
    m_fd = OpenNoFollow(m_path, O_CREAT | O_EXCL, 0600);
    return m_fd >= 0;
}

uint64_t PartialDownload::size() const {
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || info.st_size < 0)
        return 0;
    return uint64_t(info.st_size);
}

bool PartialDownload::truncate() {
    return m_fd >= 0 && ::ftruncate(m_fd, 0) == 0 && ::lseek(m_fd, 0, SEEK_SET) == 0;
}

bool PartialDownload::write(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(m_fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= size_t(done);
    }
    return true;
}

void PartialDownload::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::optional<QString> PrepareReleaseDownload(const QString& running, const QByteArray& sha256) {
    const QFileInfo executable(running);
    const QDir folder(executable.absolutePath());
    const QString prefix = QLatin1Char('.') + executable.fileName() + QLatin1Char('.');
    const QString own =
        prefix + QString::fromLatin1(sha256.toHex().left(16)) + QStringLiteral(".part");
    // One launcher at a time updates (the instance lock), so any other download of this shape
    // is left over from another release, or from a download or swap that was cut short.
    const QStringList patterns{prefix + QStringLiteral("*.part"),
                               prefix + QStringLiteral("*.part.validator")};
    for (const QString& name :
         folder.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
        if (name != own && name != QFileInfo(ResumeValidatorPath(own)).fileName())
            Unlink(folder.filePath(name));
    }
    const QString path = folder.filePath(own);
    PartialDownload file(path);
    if (!file.openExisting() && !file.create())
        return std::nullopt;
    return path;
}

} // namespace vantel
