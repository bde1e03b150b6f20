#include "platform/FileSystem.h"

#include "platform/Failure.h"
#include "platform/NativeText.h"
#include "platform/ReplacementFile.h"
#include "platform/StandardInputFiles.h"
#include "platform/WildcardPattern.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A name that came with bytes that are not UTF-8 goes back to the system as those bytes, never as
// another file's name.
QByteArray native(const QString& path) {
    return NativeText::encode(path);
}

QString parentOf(const QString& path) {
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut <= 0 ? QStringLiteral("/") : path.left(cut);
}

bool isFolder(const QString& path) {
    struct stat info;
    return ::stat(native(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Turns errno of a failed path call into the classic failure.
[[noreturn]] void failFor(int error, const QString& path) {
    switch (error) {
    case ENOENT:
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

[[noreturn]] void failForFolder(int error) {
    throw Failure(error == EACCES || error == EPERM ? Failure::PermissionDenied : Failure::PathNotFound);
}

// Names compared in capitals, as the program's original platform ordered them (so "ax" comes
// before "_x", which a lower-case comparison would put first); ties in byte order. Names of plain
// ASCII, nearly all of them, are compared a character at a time without making their capitals.
bool nameBefore(const QString& a, const QString& b) {
    const auto capital = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y && x < 128) continue;
        if (x >= 128 || y >= 128) {
            const QString upperA = a.toUpper();
            const QString upperB = b.toUpper();
            return upperA != upperB ? upperA < upperB : a < b;
        }
        if (capital(x) != capital(y)) return capital(x) < capital(y);
    }
    // One is a start of the other in capitals; the rest of the longer one may still hold non-ASCII.
    const QString& longer = a.size() > b.size() ? a : b;
    for (qsizetype i = common; i < longer.size(); ++i) {
        if (longer[i].unicode() >= 128) {
            const QString upperA = a.toUpper();
            const QString upperB = b.toUpper();
            return upperA != upperB ? upperA < upperB : a < b;
        }
    }
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

void sortNames(QStringList& names) {
    std::sort(names.begin(), names.end(), nameBefore);
}

// Memory the system could still give us; a file larger than this is refused before it is read.
// (MemAvailable counts the page cache the kernel would give back; free pages alone do not, and on a
// machine whose cache fills memory they would refuse files that fit.)
std::size_t systemAvailableMemory() {
    FILE* meminfo = std::fopen("/proc/meminfo", "re");
    if (!meminfo) return SIZE_MAX;
    char line[256];
    unsigned long long kib = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, meminfo))
        found = std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1;
    std::fclose(meminfo);
    return found ? static_cast<std::size_t>(kib) * 1024 : SIZE_MAX;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

template <typename Visit> void walkFolder(const QString& folder, Visit visit) {
    DIR* dir = ::opendir(native(folder).constData());
    if (!dir) failForFolder(errno);
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = NativeText::decode(entry->d_name);
        if (name == u"." || name == u"..") continue;
        visit(name, prefix + name);
    }
    ::closedir(dir);
}

// An entry of an open folder, as the system names it.
struct FolderEntry {
    int folder; // descriptor of the open folder, for status queries relative to it
    const char* native;
    unsigned char type; // DT_ value, DT_UNKNOWN when the file system does not tell

    // The name as the program reads it, its bytes that are not UTF-8 as stand-ins (see NativeText):
    // the caller decides what to do with a name it cannot show as it is.
    QString name() const {
        // A name of plain ASCII, nearly every name, is its own characters in any encoding.
        std::size_t length = 0;
        bool ascii = true;
        for (; native[length] != '\0'; ++length)
            ascii = ascii && static_cast<unsigned char>(native[length]) < 128;
        if (ascii) return QString::fromLatin1(native, static_cast<qsizetype>(length));
        return NativeText::decode(std::string_view(native, length));
    }
};

// Visits the entries of `folder` but "." and "..".
template <typename Visit> void walkOpenFolder(const QString& folder, Visit visit) {
    DIR* dir = ::opendir(native(folder).constData());
    if (!dir) failForFolder(errno);
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* bytes = entry->d_name;
        if (bytes[0] == '.' && (bytes[1] == '\0' || (bytes[1] == '.' && bytes[2] == '\0'))) continue;
        visit(FolderEntry{fd, bytes, entry->d_type});
    }
    ::closedir(dir);
}

// The hidden rule on a path: its last part, trailing separators taken off, begins with "." (the
// bare paths "." and ".." excepted).
bool hasHiddenName(const QString& path) {
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/')
        --end;
    const QStringView trimmed = QStringView(path).left(end);
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1).startsWith(u'.') && trimmed != u"." && trimmed != u"..";
}

// The attribute value from the status of the path itself and of what it leads to.
int attributeValue(const struct stat& link, const struct stat& target, bool hidden) {
    int value = 0;
    if (S_ISLNK(link.st_mode)) value |= FileAttribute::Alias;
    if (S_ISDIR(target.st_mode))
        value |= FileAttribute::Directory;
    else if (S_ISREG(target.st_mode))
        value |= FileAttribute::Archive;
    if ((target.st_mode & S_IWUSR) == 0) value |= FileAttribute::ReadOnly;
    if (hidden) value |= FileAttribute::Hidden;
    return value;
}

} // namespace

// Reads of small files are checked against one figure for this many bytes of them.
constexpr std::size_t kMemoryFigureFor = 64 << 20;
// A file this large is checked against a fresh figure.
constexpr std::size_t kFreshFigureFrom = 1 << 20;

struct FileSystem::MemoryFigure {
    std::mutex guard;
    bool known = false;
    std::size_t available = 0;
    std::size_t takenSince = 0; // bytes of small files read since the figure was asked for
};

FileSystem::FileSystem() : memory_(std::make_shared<MemoryFigure>()) {}

std::size_t FileSystem::memoryForRead(std::size_t size) const {
    if (size >= kFreshFigureFrom) return availableMemory();
    const std::lock_guard<std::mutex> lock(memory_->guard);
    if (!memory_->known || memory_->takenSince + size > kMemoryFigureFor) {
        memory_->available = availableMemory();
        memory_->takenSince = 0;
        memory_->known = true;
    }
    const std::size_t room =
        memory_->available > memory_->takenSince ? memory_->available - memory_->takenSince : std::size_t{0};
    memory_->takenSince += size;
    return room;
}

QChar FileSystem::separator() {
    return u'/';
}

void FileSystem::startWriteBack(int descriptor, std::int64_t offset, std::int64_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
    if (descriptor >= 0 && length > 0) ::sync_file_range(descriptor, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)descriptor;
    (void)offset;
    (void)length;
#endif
}

std::optional<QDateTime> FileSystem::lastModified(const QString& path) const {
    struct stat info;
    if (path.isEmpty() || ::stat(native(path).constData(), &info) != 0) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec);
}

int FileSystem::attributes(const QString& path) const {
    struct stat link;
    if (path.isEmpty()) throw Failure(Failure::FileNotFound);
    if (::lstat(native(path).constData(), &link) != 0) failFor(errno, path);
    struct stat target = link;
    if (S_ISLNK(link.st_mode) && ::stat(native(path).constData(), &target) != 0) target = link;
    return attributeValue(link, target, hasHiddenName(path));
}

QStringList FileSystem::listNames(const QString& folder, const QString& pattern, bool includeFolders) const {
    const WildcardPattern match(pattern);
    QStringList names;
    walkFolder(folder, [&](const QString& name, const QString& full) {
        if (!match.matches(name)) return;
        // A broken link is listed as itself; an entry with no status at all (gone meanwhile, or a
        // name the file system refuses) is left out.
        struct stat info;
        if (::stat(native(full).constData(), &info) != 0 && ::lstat(native(full).constData(), &info) != 0) return;
        if (S_ISDIR(info.st_mode) && !includeFolders) return;
        names << name;
    });
    sortNames(names);
    return names;
}

std::vector<ListedFile> FileSystem::listFiles(const QString& folder, const QString& pattern) const {
    const WildcardPattern match(pattern);
    std::vector<ListedFile> files;
    walkOpenFolder(folder, [&](const FolderEntry& entry) {
        QString name = entry.name();
        if (!match.matches(name)) return;
        // As listNames: a broken link is listed as itself, an entry with no status at all is left out.
        struct stat link;
        if (::fstatat(entry.folder, entry.native, &link, AT_SYMLINK_NOFOLLOW) != 0) return;
        struct stat target = link;
        if (S_ISLNK(link.st_mode) && ::fstatat(entry.folder, entry.native, &target, 0) != 0) target = link;
        if (S_ISDIR(target.st_mode)) return;
        const bool hidden = entry.native[0] == '.';
        files.push_back(
            ListedFile{std::move(name), S_ISREG(target.st_mode) != 0, attributeValue(link, target, hidden)});
    });
    std::sort(files.begin(), files.end(),
              [](const ListedFile& a, const ListedFile& b) { return nameBefore(a.name, b.name); });
    return files;
}

QStringList FileSystem::subFolderNames(const QString& folder) const {
    QStringList names;
    walkOpenFolder(folder, [&](const FolderEntry& entry) {
        // The entry's type, where the file system tells it, saves a status query for each file.
        bool isFolder = entry.type == DT_DIR;
        if (entry.type == DT_UNKNOWN || entry.type == DT_LNK) {
            struct stat info;
            isFolder = ::fstatat(entry.folder, entry.native, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (!isFolder) return;
        names << entry.name();
    });
    sortNames(names);
    return names;
}

bool FileSystem::canOpen(const QString& path) const {
    struct stat info;
    return !path.isEmpty() && ::stat(native(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::uint64_t> FileSystem::fileSize(const QString& path) const {
    struct stat info;
    if (path.isEmpty() || ::stat(native(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::unique_ptr<ReplacementFile> FileSystem::startReplacement(const QString& path) const {
    return std::make_unique<ReplacementFile>(path);
}

std::optional<FileIdentity> FileSystem::identity(const QString& path) const {
    struct stat info;
    if (path.isEmpty() || ::stat(native(path).constData(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

namespace {

// With a sink, parts small enough to be still in the processor's cache when it looks at them.
constexpr std::size_t kPart = 128 * 1024;

// Files from this size on are read by two threads at once (see readAllConcurrently), in parts
// small enough to be split while they are still in the processor's cache.
constexpr std::size_t kConcurrentFrom = 16 << 20;
constexpr std::size_t kConcurrentPart = 1 << 20;

// A path as the system takes it. A count opens thousands of files: a path of plain ASCII, whose
// bytes are its characters in any encoding, is written into room of its own without a conversion
// or an allocation; any other is converted as everywhere else.
class NativePath {
public:
    explicit NativePath(const QString& path) {
        const qsizetype size = path.size();
        const QChar* in = path.constData();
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
    NativePath(const NativePath&) = delete;
    NativePath& operator=(const NativePath&) = delete;

    const char* get() const { return name_; }

private:
    char short_[512];
    QByteArray long_;
    const char* name_ = short_;
};

// Opens a regular file for reading and tells its size. Anything else is refused before it is
// opened: opening a named pipe can wait for a writer, opening a device can act on it. The open is
// non-blocking all the same, for a path that is replaced by a pipe in between.
std::size_t openRegular(const QString& path, Descriptor& fd) {
    if (path.isEmpty()) throw Failure(Failure::FileNotFound);
    const NativePath name(path);
    struct stat info;
    if (::stat(name.get(), &info) != 0) failFor(errno, path);
    if (!S_ISREG(info.st_mode)) throw Failure(Failure::PathFileAccessError);
    fd.reset(::open(name.get(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) failFor(errno, path);
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) throw Failure(Failure::PathFileAccessError);
    return static_cast<std::size_t>(info.st_size);
}

// One read of up to `size` bytes into `at`: the bytes read, or 0 at the end of the file and when
// the read would have to wait (a pseudo-file with nothing more to give now): nothing here waits.
std::size_t readSome(const QString& path, int fd, char* at, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, at, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        if (errno != EINTR) failFor(errno, path);
    }
}

// Reads up to `size` bytes in pieces of at most `part`, each to where place(done) says; returns
// the bytes read (fewer when the file shrank meanwhile).
template <typename Place, typename Arrived>
std::size_t readPieces(const QString& path, int fd, std::size_t size, std::size_t part, Place place, Arrived arrived) {
    std::size_t done = 0;
    while (done < size) {
        char* at = place(done);
        const std::size_t got = readSome(path, fd, at, std::min(part, size - done));
        if (got == 0) break; // the file shrank while we read it: keep what was there
        done += got;
        try {
            arrived(at, at + got);
        } catch (const StopReading&) {
            break;
        }
    }
    return done;
}

// A large buffer comes with its pages filled in by the kernel in one go, which is much faster than
// taking a page fault for each of them while the file is read into it. A buffer of a gigabyte or
// more is filled in steps just ahead of the read instead (see StepPrefault).
constexpr std::size_t kPrefaultInSteps = std::size_t{1} << 30;

// When the pages of a large buffer come: filled in before the read (one reading thread), or as the
// readers first write them, so that two reading threads take the page faults side by side and
// neither waits for the whole buffer before its first read (a 300 MB count took half the time).
enum class Pages { Prefaulted, AsRead };

std::shared_ptr<char[]> allocateFileBuffer(std::size_t size, Pages when) {
    constexpr std::size_t kPrefaultFrom = 4 * 1024 * 1024;
    if (size >= kPrefaultFrom) {
        const int populate = when == Pages::Prefaulted && size < kPrefaultInSteps ? MAP_POPULATE : 0;
        void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
        if (pages == MAP_FAILED) throw Failure(Failure::OutOfMemory);
        return std::shared_ptr<char[]>(static_cast<char*>(pages), [size](char* at) { ::munmap(at, size); });
    }
    std::shared_ptr<char[]> bytes(new (std::nothrow) char[size == 0 ? 1 : size]);
    if (!bytes) throw Failure(Failure::OutOfMemory);
    return bytes;
}

// Fills in the pages of a very large buffer a step at a time as the read reaches them, so that a
// read that its sink ends early has taken no memory for the part of the file it never read.
class StepPrefault {
public:
    StepPrefault(char* buffer, std::size_t size)
        : buffer_(buffer), size_(size), filled_(size < kPrefaultInSteps ? size : 0) {}

    static constexpr std::size_t kStep = 64 << 20;

    void reach(std::size_t at) {
        while (filled_ < size_ && at >= filled_) {
            const std::size_t step = std::min(kStep, size_ - filled_);
#ifdef MADV_POPULATE_WRITE
            // Only a hint: where the kernel lacks it, the read takes the page faults instead.
            ::madvise(buffer_ + filled_, step, MADV_POPULATE_WRITE);
#endif
            filled_ += step;
        }
    }

private:
    char* buffer_;
    std::size_t size_;
    std::size_t filled_;
};

struct FreeBytes {
    void operator()(char* bytes) const { std::free(bytes); }
};

// A file that reports no size but has content (a pseudo-file under /proc) is read to its end into
// a buffer that doubles as it fills, growing past its first part only while the system can give
// the memory. The buffer moves as it grows, so the sink sees the parts once all is read.
FileBytes readUnsized(const FileSystem& files, const QString& path, int fd, const FilePartSink& arrived) {
    std::unique_ptr<char, FreeBytes> bytes;
    std::size_t capacity = 0;
    std::size_t done = 0;
    for (;;) {
        if (done == capacity) {
            const std::size_t grown = capacity == 0 ? kPart : capacity * 2;
            if (capacity != 0 && grown - capacity > files.availableMemory()) throw Failure(Failure::OutOfMemory);
            char* moved = static_cast<char*>(std::realloc(bytes.get(), grown));
            if (!moved) throw Failure(Failure::OutOfMemory);
            static_cast<void>(bytes.release());
            bytes.reset(moved);
            capacity = grown;
        }
        const std::size_t got = readSome(path, fd, bytes.get() + done, capacity - done);
        if (got == 0) break;
        done += got;
    }
    // The room never filled is given back: results may keep this buffer for as long as they show.
    if (char* fitted = static_cast<char*>(std::realloc(bytes.get(), std::max<std::size_t>(done, 1)))) {
        static_cast<void>(bytes.release());
        bytes.reset(fitted);
    }
    try {
        for (std::size_t at = 0; arrived && at < done; at += kPart)
            arrived(bytes.get() + at, bytes.get() + std::min(done, at + kPart));
    } catch (const StopReading&) {
        // What was read stays; the sink has seen as much of it as it wanted.
    }
    return FileBytes{std::shared_ptr<char[]>(bytes.release(), FreeBytes()), done};
}

} // namespace

namespace {

// The parts of one file, taken in order by whichever of the two threads is free. This thread hands
// the parts to the sink in order, reading the next one itself whenever the one it needs is not
// there yet; the helper only reads.
class ConcurrentParts {
public:
    ConcurrentParts(const QString& path, int fd, char* buffer, std::size_t size, std::size_t part)
        : path_(path), fd_(fd), buffer_(buffer), size_(size), part_(std::max<std::size_t>(part, 1)),
          count_((size + part_ - 1) / part_), got_(new std::atomic<std::size_t>[count_]) {
        for (std::size_t i = 0; i < count_; ++i)
            got_[i].store(kUnread, std::memory_order_relaxed);
    }

    // The helper's loop: reads parts until none is left or the read stops.
    void help() {
        while (!stop_.load(std::memory_order_relaxed) && readNext()) {
        }
    }

    // This thread's loop: hands each part on in order. Returns the bytes handed on.
    std::size_t run(const FilePartSink& arrived) {
        std::size_t done = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            while (got_[i].load(std::memory_order_acquire) == kUnread)
                if (!readNext()) wait(i);
            const std::size_t got = got_[i].load(std::memory_order_acquire);
            if (got == kFailed) std::rethrow_exception(failure_);
            const char* begin = buffer_ + i * part_;
            try {
                arrived(begin, begin + got);
            } catch (const StopReading&) {
                return done + got;
            }
            done += got;
            // The file shrank while it was read: keep what was there.
            if (got < partSize(i)) return done;
        }
        return done;
    }

    void stop() { stop_.store(true, std::memory_order_relaxed); }

private:
    static constexpr std::size_t kUnread = SIZE_MAX;
    static constexpr std::size_t kFailed = SIZE_MAX - 1;

    std::size_t partSize(std::size_t i) const { return std::min(part_, size_ - i * part_); }

    // Claims the next part nobody has claimed and reads it; false when none is left.
    bool readNext() {
        const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
        if (i >= count_) return false;
        std::size_t done = 0;
        const std::size_t wanted = partSize(i);
        try {
            while (done < wanted) {
                const ssize_t got =
                    ::pread(fd_, buffer_ + i * part_ + done, wanted - done, static_cast<off_t>(i * part_ + done));
                if (got == 0) break;
                if (got < 0) {
                    if (errno == EINTR) continue;
                    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
                    failFor(errno, path_);
                }
                done += static_cast<std::size_t>(got);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            got_[i].store(kFailed, std::memory_order_release);
            ready_.notify_all();
            return true;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            got_[i].store(done, std::memory_order_release);
        }
        ready_.notify_all();
        return true;
    }

    // Waits for part `i`, which the helper is reading.
    void wait(std::size_t i) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return got_[i].load(std::memory_order_acquire) != kUnread; });
    }

    const QString& path_;
    int fd_;
    char* buffer_;
    std::size_t size_;
    std::size_t part_;
    std::size_t count_;
    std::unique_ptr<std::atomic<std::size_t>[]> got_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable ready_;
    std::exception_ptr failure_;
};

// Stops the helper and waits for it, however the read ends.
class Helper {
public:
    explicit Helper(ConcurrentParts& parts) : parts_(parts), thread_([&parts] { parts.help(); }) {}
    ~Helper() {
        parts_.stop();
        thread_.join();
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

private:
    ConcurrentParts& parts_;
    std::thread thread_;
};

// Reads an open file of `size` bytes (see readAllConcurrently).
FileBytes readOpenedConcurrently(const QString& path, int fd, std::size_t size, std::size_t part,
                                 const FilePartSink& arrived) {
    std::shared_ptr<char[]> bytes = allocateFileBuffer(size, Pages::AsRead);
    ConcurrentParts parts(path, fd, bytes.get(), size, part);
    std::size_t done = 0;
    {
        Helper helper(parts);
        done = parts.run(arrived ? arrived : FilePartSink([](const char*, const char*) {}));
    }
    return FileBytes{std::move(bytes), done};
}

} // namespace

FileBytes FileSystem::readAll(const QString& path, const FilePartSink& arrived) const {
    Descriptor fd(-1);
    const std::size_t size = openRegular(path, fd);
    if (size == 0) return readUnsized(*this, path, fd.get(), arrived);
    if (size > memoryForRead(size)) throw Failure(Failure::OutOfMemory);
    if (arrived && size >= kConcurrentFrom)
        return readOpenedConcurrently(path, fd.get(), size, kConcurrentPart, arrived);
    std::shared_ptr<char[]> bytes = allocateFileBuffer(size, Pages::Prefaulted);
    StepPrefault prefault(bytes.get(), size);
    const std::size_t part = std::min(arrived ? kPart : size, StepPrefault::kStep);
    const std::size_t done = readPieces(
        path, fd.get(), size, part,
        [&](std::size_t at) {
            prefault.reach(at);
            return bytes.get() + at;
        },
        [&](const char* begin, const char* end) {
            if (arrived) arrived(begin, end);
        });
    return FileBytes{std::move(bytes), done};
}

// Here, beside the read it shares with files that report no size.
FileBytes readStandardInput(const FileSystem& files, const QString& name, const FilePartSink& arrived) {
    return readUnsized(files, name, STDIN_FILENO, arrived);
}

FileBytes FileSystem::readAllConcurrently(const QString& path, std::size_t part, const FilePartSink& arrived) const {
    Descriptor fd(-1);
    const std::size_t size = openRegular(path, fd);
    if (size == 0) return readUnsized(*this, path, fd.get(), arrived);
    if (size > availableMemory()) throw Failure(Failure::OutOfMemory);
    return readOpenedConcurrently(path, fd.get(), size, part, arrived);
}

namespace {

// Files from this size on are streamed with a reader thread ahead of the sink (see readPartsAhead),
// in parts that still fit the processor's cache beside the sink's work: a filtered count of 300 MB
// took 10 % less time with parts of 64 or 128 KB, none less with 256 KB or more.
constexpr std::size_t kReadAheadFrom = 4 << 20;
constexpr std::size_t kAheadPart = 128 * 1024;

// The buffers of a read ahead: the reader fills them in turn and the sink empties them in the same
// turn. Each buffer's state says whether it is free, holds a part, or holds the end of the read.
class PartsAhead {
public:
    PartsAhead(const QString& path, int fd, std::size_t size, std::size_t part)
        : path_(path), fd_(fd), size_(size), part_(std::max<std::size_t>(part, 1)), bytes_(new char[kBuffers * part_]) {
        for (std::atomic<std::size_t>& state : states_)
            state.store(kFree, std::memory_order_relaxed);
    }

    // The reader's loop: fills the buffers in turn until the file ends, a read fails or the sink
    // stops.
    void read() {
        std::size_t done = 0;
        for (std::size_t turn = 0;; ++turn) {
            std::atomic<std::size_t>& state = states_[turn % kBuffers];
            for (std::size_t now = state.load(std::memory_order_acquire); now != kFree;
                 now = state.load(std::memory_order_acquire))
                state.wait(now, std::memory_order_acquire);
            if (stop_.load(std::memory_order_acquire)) return;
            char* at = bytes_.get() + (turn % kBuffers) * part_;
            std::size_t got = 0;
            try {
                // A whole part, unless the file ends first.
                while (got < part_ && done + got < size_) {
                    const std::size_t more = readSome(path_, fd_, at + got, std::min(part_ - got, size_ - done - got));
                    if (more == 0) break;
                    got += more;
                }
            } catch (...) {
                failure_ = std::current_exception();
                publish(state, kFailed);
                return;
            }
            done += got;
            publish(state, got == 0 ? kEnd : got);
            if (got == 0) return;
        }
    }

    // The sink's loop, on this thread: hands on each part in turn. Returns the bytes handed on.
    std::size_t run(const FilePartSink& arrived) {
        std::size_t done = 0;
        for (std::size_t turn = 0;; ++turn) {
            std::atomic<std::size_t>& state = states_[turn % kBuffers];
            std::size_t got = state.load(std::memory_order_acquire);
            for (; got == kFree; got = state.load(std::memory_order_acquire))
                state.wait(kFree, std::memory_order_acquire);
            if (got == kEnd) return done;
            if (got == kFailed) std::rethrow_exception(failure_);
            const char* at = bytes_.get() + (turn % kBuffers) * part_;
            try {
                arrived(at, at + got);
            } catch (const StopReading&) {
                return done + got;
            }
            done += got;
            publish(state, kFree);
        }
    }

    // Ends the reader's loop at its next turn.
    void stop() {
        stop_.store(true, std::memory_order_release);
        for (std::atomic<std::size_t>& state : states_)
            publish(state, kFree);
    }

private:
    static constexpr std::size_t kBuffers = 4;
    static constexpr std::size_t kFree = SIZE_MAX;
    static constexpr std::size_t kEnd = SIZE_MAX - 1;
    static constexpr std::size_t kFailed = SIZE_MAX - 2;

    static void publish(std::atomic<std::size_t>& state, std::size_t value) {
        state.store(value, std::memory_order_release);
        state.notify_one();
    }

    const QString& path_;
    int fd_;
    std::size_t size_;
    std::size_t part_;
    std::unique_ptr<char[]> bytes_;
    std::atomic<std::size_t> states_[kBuffers];
    std::atomic<bool> stop_{false};
    std::exception_ptr failure_; // set before its state says kFailed
};

// Reads an open file of `size` bytes through one buffer used again for each part. A file that
// reports no size may still have content: it is read to its end.
std::size_t readOpenedInOneBuffer(const QString& path, int fd, std::size_t size, const FilePartSink& arrived) {
    std::unique_ptr<char[]> part(new char[kPart]);
    return readPieces(
        path, fd, size == 0 ? SIZE_MAX : size, kPart, [&](std::size_t) { return part.get(); }, arrived);
}

// Reads an open file of `size` bytes ahead of the sink (see readPartsAhead).
std::size_t readOpenedAhead(const QString& path, int fd, std::size_t size, std::size_t part,
                            const FilePartSink& arrived) {
    PartsAhead parts(path, fd, size, part);
    std::thread reader([&parts] { parts.read(); });
    // However the sink ends, the reader stops and is waited for before its buffers go.
    struct Joined {
        PartsAhead& parts;
        std::thread& reader;
        ~Joined() {
            parts.stop();
            reader.join();
        }
    } joined{parts, reader};
    return parts.run(arrived);
}

} // namespace

std::size_t FileSystem::readPartsAhead(const QString& path, std::size_t part, const FilePartSink& arrived) const {
    Descriptor fd(-1);
    const std::size_t size = openRegular(path, fd);
    if (size == 0) return readOpenedInOneBuffer(path, fd.get(), size, arrived);
    return readOpenedAhead(path, fd.get(), size, part, arrived);
}

std::size_t FileSystem::readParts(const QString& path, const FilePartSink& arrived) const {
    Descriptor fd(-1);
    const std::size_t size = openRegular(path, fd);
    if (size >= kReadAheadFrom) return readOpenedAhead(path, fd.get(), size, kAheadPart, arrived);
    return readOpenedInOneBuffer(path, fd.get(), size, arrived);
}

std::size_t FileSystem::availableMemory() const {
    return systemAvailableMemory();
}
