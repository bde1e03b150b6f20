#include "platform/system/FileSystem.h"

#include "platform/system/FileReads.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>

using namespace FileReads;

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
