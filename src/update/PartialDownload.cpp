#include "update/PartialDownload.h"

#include "update/ResumeRules.h"

#include <cerrno>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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

// The name itself (a link is not followed) belongs to this user.
bool IsOwnName(const QString& path) {
    struct stat info {};
    return ::lstat(Native(path).constData(), &info) == 0 && info.st_uid == ::geteuid();
}

// Nothing holds path, or a plain file of this user that no other name shares; anything else
// there is removed when this user can. False when something else stays.
bool NameIsUsable(const QString& path) {
    struct stat info {};
    if (::lstat(Native(path).constData(), &info) != 0)
        return errno == ENOENT;
    if (S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::geteuid())
        return true;
    Unlink(path);
    return ::lstat(Native(path).constData(), &info) != 0 && errno == ENOENT;
}

// The release's own name when this user can have it and its validator's name: what an earlier
// start downloaded there is kept.
bool TakeReleaseName(const QString& path) {
    PartialDownload file(path);
    if (!file.openExisting() && !file.create())
        return false;
    if (NameIsUsable(ResumeValidatorPath(path)))
        return true;
    // Without a validator nothing could be resumed, and a whole file could not be started.
    file.close();
    Unlink(path);
    return false;
}

// A name nobody could have planted, made anew for this user: stem + "." + 16 random hexadecimal
// digits + ".part", in the same folder, so the swap can still rename it into place.
std::optional<QString> CreateFreshDownload(const QDir& folder, const QString& stem) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = stem + QLatin1Char('.') +
                             QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16,
                                                      16, QLatin1Char('0')) +
                             QStringLiteral(".part");
        const QString path = folder.filePath(name);
        const int fd = OpenNoFollow(path, O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::nullopt; // the folder takes no file at all
        }
        ::close(fd);
        if (NameIsUsable(ResumeValidatorPath(path)))
            return path;
        Unlink(path);
    }
    return std::nullopt;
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
    const QString stem = prefix + QString::fromLatin1(sha256.toHex().left(16));
    const QString own = stem + QStringLiteral(".part");
    // One launcher at a time updates (the instance lock), so any other download of this shape
    // of this user is left over from another release, from a download or swap that was cut
    // short, or from a fresh name taken earlier. Other users' files are theirs.
    const QStringList patterns{prefix + QStringLiteral("*.part"),
                               prefix + QStringLiteral("*.part.validator")};
    for (const QString& name :
         folder.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = folder.filePath(name);
        if (name != own && name != QFileInfo(ResumeValidatorPath(own)).fileName() &&
            IsOwnName(path))
            Unlink(path);
    }
    const QString path = folder.filePath(own);
    if (TakeReleaseName(path))
        return path;
    // Something this user cannot remove holds the name (another user's file in a shared folder
    // with the sticky bit, a folder): a fresh name instead, which is not resumed at the next
    // start but cannot be planted either.
    return CreateFreshDownload(folder, stem);
}

} // namespace vantel
