#include "platform/system/FileSystem.h"

#include "platform/system/Failure.h"
#include "platform/system/FileReads.h"
#include "platform/system/StandardInputFiles.h"

#include <algorithm>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

using namespace FileReads;

namespace {

// Files from this size on are read by two threads at once (see readAllConcurrently), in parts
// small enough to be split while they are still in the processor's cache.
constexpr std::size_t kConcurrentFrom = 16 << 20;
constexpr std::size_t kConcurrentPart = 1 << 20;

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

} // namespace

FileBytes FileReads::readUnsized(const FileSystem& files, const QString& path, int fd, const FilePartSink& arrived) {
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
