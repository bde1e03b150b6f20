#include "platform/system/FileSystem.h"

#include "platform/system/Failure.h"
#include "platform/system/FileReads.h"
#include "platform/system/NativeText.h"
#include "platform/system/ReplacementFile.h"
#include "platform/system/WildcardPattern.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using FileReads::failFor;
using FileReads::native;

namespace {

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

std::size_t FileSystem::availableMemory() const {
    return systemAvailableMemory();
}
