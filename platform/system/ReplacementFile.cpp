#include "platform/system/ReplacementFile.h"

#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "platform/system/NativeText.h"
#include "platform/system/UnfinishedFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links followed before giving up, as the system itself does.
constexpr int kMaxLinkHops = 40;
// A replacement's name is the target's plus a random suffix; a long name is cut so that it fits.
constexpr qsizetype kMaxTempStem = 200;

QByteArray folderOf(const QByteArray& path) {
    const qsizetype cut = path.lastIndexOf('/');
    if (cut < 0) return QByteArrayLiteral(".");
    return cut == 0 ? QByteArrayLiteral("/") : path.left(cut);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

[[noreturn]] void failWriting(int error) {
    if (error == ENOSPC || error == EDQUOT) throw Failure(Failure::DiskFull);
    throw Failure(Failure::DeviceError);
}

// The file a chain of symbolic links leads to; it need not exist yet.
QByteArray followLinks(QByteArray path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t size = ::readlink(path.constData(), target, sizeof target);
        if (size < 0 || static_cast<std::size_t>(size) >= sizeof target) throw Failure(Failure::PathFileAccessError);
        QByteArray next(target, size);
        path = next.startsWith('/') ? next : folderOf(path) + '/' + next;
    }
    throw Failure(Failure::PathFileAccessError);
}

// The owner, group and permissions of the file being replaced, or none for a new file.
struct Replaced {
    bool exists = false;
    struct stat info {};
};

// Only a regular file (or none yet, in an existing folder) may be replaced: a named pipe, a device
// or a socket would be swapped for a plain file, and a folder cannot be.
Replaced checkTarget(const QByteArray& path) {
    Replaced old;
    if (::lstat(path.constData(), &old.info) == 0) {
        old.exists = true;
        if (!S_ISREG(old.info.st_mode)) throw Failure(Failure::PathFileAccessError);
        // A file marked read-only is never replaced, even for a user (root) whom the system would let.
        if ((old.info.st_mode & S_IWUSR) == 0) throw Failure(Failure::PathFileAccessError);
        if (::access(path.constData(), W_OK) != 0)
            throw Failure(errno == EROFS ? Failure::PathFileAccessError : Failure::PermissionDenied);
        // In a folder such as /tmp only the owner of a file (or of the folder) may replace it, though
        // others may be allowed to write it: refused now rather than after all rows are written.
        struct stat folder;
        const uid_t user = ::geteuid();
        if (user != 0 && ::stat(folderOf(path).constData(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
            old.info.st_uid != user && folder.st_uid != user)
            throw Failure(Failure::PermissionDenied);
        return old;
    }
    switch (errno) {
    case ENOENT: {
        struct stat folder;
        if (::stat(folderOf(path).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
            throw Failure(Failure::PathNotFound);
        return old;
    }
    case ENOTDIR:
        throw Failure(Failure::PathNotFound);
    case EACCES:
    case EPERM:
        throw Failure(Failure::PermissionDenied);
    default:
        throw Failure(Failure::PathFileAccessError);
    }
}

[[noreturn]] void failCreating(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        throw Failure(Failure::PermissionDenied);
    case ENOSPC:
    case EDQUOT:
        throw Failure(Failure::DiskFull);
    case ENOENT:
    case ENOTDIR:
        throw Failure(Failure::PathNotFound);
    default:
        throw Failure(Failure::PathFileAccessError);
    }
}

mode_t creationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

ReplacementFile::ReplacementFile(const QString& target) {
    if (target.isEmpty()) throw Failure(Failure::PathFileAccessError);
    finalName_ = followLinks(NativeText::encode(target));
    finalPath_ =
        NativeText::decode(std::string_view(finalName_.constData(), static_cast<std::size_t>(finalName_.size())));
    const Replaced old = checkTarget(finalName_);

    tempName_ = folderOf(finalName_) + '/' + nameOf(finalName_).left(kMaxTempStem) + QByteArrayLiteral(".XXXXXX");
    // Known to a stop signal's handler from its making, so that Ctrl+C leaves no hidden file behind.
    fd_ = UnfinishedFiles::make(tempName_, slot_);
    if (fd_ < 0) {
        const int error = errno;
        tempName_.clear();
        failCreating(error);
    }
    // The new file takes the place of the old one in every respect a user sees: owner, group and
    // permissions stay. Where they cannot (another user's file that the system lets us write but
    // not give away), the file is not replaced: it would change hands.
    const bool kept = old.exists ? (old.info.st_uid == ::geteuid() && old.info.st_gid == ::getegid()) ||
                                       ::fchown(fd_, old.info.st_uid, old.info.st_gid) == 0
                                 : true;
    const mode_t mode = old.exists ? old.info.st_mode & 07777 : 0666 & ~creationMask();
    if (!kept || ::fchmod(fd_, mode) != 0) {
        discard();
        throw Failure(Failure::PermissionDenied);
    }
}

ReplacementFile::~ReplacementFile() {
    discard();
}

void ReplacementFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!committed_ && !tempName_.isEmpty()) ::unlink(tempName_.constData());
    UnfinishedFiles::forget(slot_);
    slot_ = -1;
    tempName_.clear();
}

// The unfinished file is gone before the failure is shown, so a full disk does not stay full
// while the user reads about it.
void ReplacementFile::fail(int error) {
    discard();
    failWriting(error);
}

void ReplacementFile::write(const char* bytes, std::size_t size) {
    if (fd_ < 0) failWriting(EBADF);
    const std::int64_t at = written_;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd_, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) fail(wrote < 0 ? errno : EIO);
        done += static_cast<std::size_t>(wrote);
    }
    written_ += static_cast<std::int64_t>(size);
    FileSystem::startWriteBack(fd_, at, static_cast<std::int64_t>(size));
}

void ReplacementFile::commit() {
    if (fd_ < 0) failWriting(EBADF);
    if (::fsync(fd_) != 0) fail(errno);
    const int closed = ::close(fd_);
    const int closeError = errno;
    fd_ = -1;
    if (closed != 0 && closeError != EINTR) fail(closeError);
    // Something else may have taken the target's name while the rows were written.
    struct stat now;
    if (::lstat(finalName_.constData(), &now) == 0 && !S_ISREG(now.st_mode)) {
        discard();
        throw Failure(Failure::PathFileAccessError);
    }
    if (::rename(tempName_.constData(), finalName_.constData()) != 0) {
        const int error = errno;
        discard();
        throw Failure(error == EACCES || error == EPERM ? Failure::PermissionDenied : Failure::PathFileAccessError);
    }
    committed_ = true;
    UnfinishedFiles::forget(slot_);
    slot_ = -1;
}
