#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ReplacementFile;

// Attribute bits as the program has always known them.
namespace FileAttribute {
enum : int { ReadOnly = 1, Hidden = 2, System = 4, Directory = 16, Archive = 32, Alias = 1024 };
}

// One whole file's bytes, shared so that results can keep lines of it without copying them.
struct FileBytes {
    std::shared_ptr<const char[]> data;
    std::size_t size = 0;
};

// Told of each part of a file as it is read: [begin, end) in the buffer that readAll returns, or in
// readParts' buffer, which is used again for the next part.
using FilePartSink = std::function<void(const char* begin, const char* end)>;

// Thrown by a part sink to end a read early, keeping what it has: the read returns the bytes read
// so far, the part that threw included, as if the file ended there.
struct StopReading {};

// Same device and inode: the same folder, whatever path led to it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A file as a folder's listing found it: its name, whether it can be opened (as canOpen) and its
// attribute value (as attributes() gives it), read by the listing itself. No attributes means the
// listing could not tell them: ask attributes() for the file's path.
struct ListedFile {
    QString name;
    bool canOpen = false;
    std::optional<int> attributes;
};

// The file-system queries the program makes. Paths and names are held as NativeText holds them: a
// name whose bytes are not UTF-8 is listed with stand-ins for those bytes, and a path with
// stand-ins names the file with those very bytes. Virtual so that tests can make one query fail the
// way a real disk would (running as root, chmod cannot do that).
class FileSystem {
public:
    FileSystem();
    virtual ~FileSystem() = default;

    // Last-modified time, or nothing when the query fails for any reason.
    virtual std::optional<QDateTime> lastModified(const QString& path) const;

    // Attribute value of a file or folder (bits of FileAttribute). Linux has no such bits, so:
    // hidden = the name begins with ".", archive = a regular file, read-only = the owner's write
    // bit is clear, alias = a symbolic link, directory = it is (or leads to) a folder; never system.
    // Fails with 53 (no such file) or 76 (no such folder on the way).
    virtual int attributes(const QString& path) const;

    // Bare names in `folder` that match `pattern` ("*" and "?", letter case ignored, "x.*" also
    // matching "x"), files only or files and folders, sorted by name without regard to case (ties:
    // byte order). Fails with 76 when the folder is missing, 70 when it may not be read.
    virtual QStringList listNames(const QString& folder, const QString& pattern, bool includeFolders) const;

    // The files in `folder` (folders left out) that match `pattern` as listNames matches, sorted as
    // listNames, each with what a caller deciding whether to take it asks next: one status query a
    // file, made against the open folder, instead of several by path. Fails as listNames.
    virtual std::vector<ListedFile> listFiles(const QString& folder, const QString& pattern) const;

    // Names of the folders in `folder` (links to folders included, "." and ".." not), sorted as
    // listNames. Fails with 76 or 70 as listNames.
    virtual QStringList subFolderNames(const QString& folder) const;

    // The size in bytes of a regular file, or nothing when it is none or cannot be queried.
    virtual std::optional<std::uint64_t> fileSize(const QString& path) const;

    // True for an existing regular file (or a link to one). Reads nothing, never blocks.
    virtual bool canOpen(const QString& path) const;

    // Device and inode of what the path leads to, or nothing when it cannot be queried.
    virtual std::optional<FileIdentity> identity(const QString& path) const;

    // The whole file. Fails with 53 (missing file), 76 (missing folder), 70 (no permission),
    // 75 (a folder, pipe, device or anything but a regular file: never opened, so it cannot block)
    // or 7 (too large for memory). A file that reports no size but has content (as those under
    // /proc do) is read to its end, its buffer growing only while memory allows. A sink, when
    // given, sees each part as it arrives, so that a caller can work on it while it is still in the
    // processor's cache; a failure thrown by the sink ends the read and passes on, and the part of
    // the file not yet read has taken no memory.
    virtual FileBytes readAll(const QString& path, const FilePartSink& arrived = {}) const;

    // readAll for a file of known size, read in parts of `part` bytes by this thread and one more
    // thread at once, each part by a positional read into its place in the one buffer: copying a
    // file out of the system's cache takes most of a count, and two cores copy it twice as fast.
    // The sink still sees the parts in file order, all on this thread. readAll takes this way for
    // large files when it has a sink; a file that reports no size is read as readAll reads it.
    FileBytes readAllConcurrently(const QString& path, std::size_t part, const FilePartSink& arrived) const;

    // The file a part at a time through one small buffer that is used again for the next part, for
    // a caller that keeps little of it: each part is valid only during its call. Returns the number
    // of bytes read. Fails as readAll, except that no file is too large.
    virtual std::size_t readParts(const QString& path, const FilePartSink& arrived) const;

    // readParts with one more thread reading ahead into a few buffers of `part` bytes that take
    // turns, so that the sink works on one part while the next is copied out of the system's
    // cache. The parts still arrive in order and whole (the last may be shorter), all on this
    // thread. readParts takes this way for large files; a file that reports no size is read by
    // this thread alone.
    std::size_t readPartsAhead(const QString& path, std::size_t part, const FilePartSink& arrived) const;

    // Memory the system could still give this program, in bytes: what a caller about to hold a
    // large amount compares it with, so that it fails with 7 rather than exhaust the machine.
    virtual std::size_t availableMemory() const;

    // Begins replacing `path` with new content (see ReplacementFile, which tells how it fails).
    // Never writes the file in place.
    virtual std::unique_ptr<ReplacementFile> startReplacement(const QString& path) const;

    // Asks the system to start writing [offset, offset + length) of an open file to the disk now,
    // so that a later sync of the file finds little left to wait for. Only a hint: never fails.
    static void startWriteBack(int descriptor, std::int64_t offset, std::int64_t length);

    // The folder separator of this platform.
    static QChar separator();

private:
    // What a read of `size` bytes may take: for a small file, a figure asked of the system once
    // for many of them (less what they have taken since), for a larger one a fresh figure.
    std::size_t memoryForRead(std::size_t size) const;

    struct MemoryFigure;
    std::shared_ptr<MemoryFigure> memory_;
};
