/*
 * Holds the open and read steps the readers share. Paths become system bytes through NativeText,
 * and errno values become classic failure numbers. openRegular checks and opens only regular files
 * and returns their size. readSome does one read that never waits. allocateFileBuffer hands out a
 * buffer sized for the file. NativePath skips the conversion for short ASCII paths.
 */
#include "platform/system/FileReads.h"

#include "platform/system/Failure.h"
#include "platform/system/NativeText.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReads {

namespace {

QString parentOf(const QString& path) {
    const qsizetype cut = path.lastIndexOf(u'/');
    // "/a/b" gives "/a", while "/a" (slash at 0) and "a" (no slash) both give "/".
    return cut <= 0 ? QStringLiteral("/") : path.left(cut);
}

bool isFolder(const QString& path) {
    struct stat info;
    return ::stat(native(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A path as the system takes it. A count opens thousands of files: a path of plain ASCII, whose
// bytes are its characters in any encoding, is written into room of its own without a conversion
// or an allocation; any other is converted as everywhere else.
class NativePath {
public:
    explicit NativePath(const QString& path) {
        const qsizetype size = path.size();
        const QChar* in = path.constData();
        // short_ holds up to 511 characters plus the NUL. A longer path, or a non-ASCII character
        // at any position, goes through native(), and name_ then points into long_.
        if (size < static_cast<qsizetype>(sizeof short_)) {
            qsizetype i = 0;
            for (; i < size && in[i].unicode() < 128; ++i)
                short_[i] = static_cast<char>(in[i].unicode());
            if (i == size) {
                short_[size] = '\0';
                return;
            }
        }
        long_ = native(path);
        name_ = long_.constData();
    }
    // Copying is refused because name_ may point into the object's own short_.
    NativePath(const NativePath&) = delete;
    NativePath& operator=(const NativePath&) = delete;

    const char* get() const { return name_; }

private:
    char short_[512];
    QByteArray long_;
    const char* name_ = short_;
};

} // namespace

QByteArray native(const QString& path) {
    return NativeText::encode(path);
}

[[noreturn]] void failFor(int error, const QString& path) {
    switch (error) {
    case ENOENT:
        // When the parent is a folder, only the file is missing (53). Otherwise a folder on the
        // way is missing (76). For example, /home/x/missing.txt with /home/x present gives 53.
        throw Failure(isFolder(parentOf(path)) ? Failure::FileNotFound : Failure::PathNotFound);
    case ENOTDIR:
        throw Failure(Failure::PathNotFound);
    case EACCES:
    case EPERM:
        throw Failure(Failure::PermissionDenied);
    case ENOMEM:
        throw Failure(Failure::OutOfMemory);
    default:
        throw Failure(Failure::PathFileAccessError);
    }
}

std::size_t openRegular(const QString& path, Descriptor& fd) {
    if (path.isEmpty()) throw Failure(Failure::FileNotFound);
    const NativePath name(path);
    struct stat info;
    // stat comes before open so that a pipe or device is rejected without being opened.
    if (::stat(name.get(), &info) != 0) failFor(errno, path);
    if (!S_ISREG(info.st_mode)) throw Failure(Failure::PathFileAccessError);
    fd.reset(::open(name.get(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) failFor(errno, path);
    // The opened descriptor is checked again, since the path may have been replaced between the
    // stat and the open.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) throw Failure(Failure::PathFileAccessError);
    return static_cast<std::size_t>(info.st_size);
}

std::size_t readSome(const QString& path, int fd, char* at, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, at, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        // On this non-blocking descriptor, a read that would wait counts as the end. A read broken
        // by a signal is retried.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        if (errno != EINTR) failFor(errno, path);
    }
}

std::shared_ptr<char[]> allocateFileBuffer(std::size_t size, Pages when) {
    constexpr std::size_t kPrefaultFrom = 4 * 1024 * 1024;
    if (size >= kPrefaultFrom) {
        // Buffers of 4 MB and up are anonymous mappings. They are populated only for Prefaulted
        // buffers under 1 GB: a 100 MB Prefaulted buffer is populated, while a 2 GB or AsRead
        // buffer is not. The deleter unmaps the size it captured.
        const int populate = when == Pages::Prefaulted && size < kPrefaultInSteps ? MAP_POPULATE : 0;
        void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
        if (pages == MAP_FAILED) throw Failure(Failure::OutOfMemory);
        return std::shared_ptr<char[]>(static_cast<char*>(pages), [size](char* at) { ::munmap(at, size); });
    }
    // A zero size still allocates one byte, so the pointer is non-null and is not taken for a
    // failed allocation.
    std::shared_ptr<char[]> bytes(new (std::nothrow) char[size == 0 ? 1 : size]);
    if (!bytes) throw Failure(Failure::OutOfMemory);
    return bytes;
}

} // namespace FileReads
