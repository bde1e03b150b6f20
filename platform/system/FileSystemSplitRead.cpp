#include "platform/system/FileSystem.h"

#include "platform/system/Failure.h"
#include "platform/system/FileReads.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace FileReads;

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

} // namespace

// Reads an open file of `size` bytes (see readAllConcurrently).
FileBytes FileReads::readOpenedConcurrently(const QString& path, int fd, std::size_t size, std::size_t part,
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

FileBytes FileSystem::readAllConcurrently(const QString& path, std::size_t part, const FilePartSink& arrived) const {
    Descriptor fd(-1);
    const std::size_t size = openRegular(path, fd);
    if (size == 0) return readUnsized(*this, path, fd.get(), arrived);
    if (size > availableMemory()) throw Failure(Failure::OutOfMemory);
    return readOpenedConcurrently(path, fd.get(), size, part, arrived);
}
