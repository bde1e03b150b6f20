#pragma once

#include "platform/system/FileSystem.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <memory>

// The open and read calls the file system's readers share (whole files, the split read and the
// read ahead each live in a file of their own). For FileSystem's own sources only.
namespace FileReads {

// With a sink, parts small enough to be still in the processor's cache when it looks at them.
constexpr std::size_t kPart = 128 * 1024;

// A name that came with bytes that are not UTF-8 goes back to the system as those bytes, never as
// another file's name.
QByteArray native(const QString& path);

// Turns errno of a failed path call into the classic failure.
[[noreturn]] void failFor(int error, const QString& path);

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

// Opens a regular file for reading and tells its size. Anything else is refused before it is
// opened: opening a named pipe can wait for a writer, opening a device can act on it. The open is
// non-blocking all the same, for a path that is replaced by a pipe in between.
std::size_t openRegular(const QString& path, Descriptor& fd);

// One read of up to `size` bytes into `at`: the bytes read, or 0 at the end of the file and when
// the read would have to wait (a pseudo-file with nothing more to give now): nothing here waits.
std::size_t readSome(const QString& path, int fd, char* at, std::size_t size);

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
std::shared_ptr<char[]> allocateFileBuffer(std::size_t size, Pages when);

// A file that reports no size but has content (a pseudo-file under /proc) is read to its end into
// a buffer that doubles as it fills, growing past its first part only while the system can give
// the memory. The buffer moves as it grows, so the sink sees the parts once all is read.
FileBytes readUnsized(const FileSystem& files, const QString& path, int fd, const FilePartSink& arrived);

// Reads an open file of `size` bytes by two threads at once (see FileSystem::readAllConcurrently).
FileBytes readOpenedConcurrently(const QString& path, int fd, std::size_t size, std::size_t part,
                                 const FilePartSink& arrived);

} // namespace FileReads
