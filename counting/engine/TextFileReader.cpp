#include "counting/engine/TextFileReader.h"

#include "counting/engine/GrowableArray.h"
#include "platform/Failure.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kMost = std::numeric_limits<std::int32_t>::max();

// A file holds no more lines, and no longer line, than it has bytes: only past 2 GiB can a count
// overflow, so only there are the lines counted. A line still open (its end not yet read) is
// checked as it grows, so that a line too long to count fails as soon as the read passes the
// limit, before the rest of it is read.
class LimitCheck {
public:
    void range(const char* begin, const char* end) {
        seen_ += static_cast<std::size_t>(end - begin);
        if (seen_ <= kMost) return;
        forEachLineIn(begin, end, [&](std::string_view line) {
            if (++lines_ > kMost || line.size() > kMost) throw Failure(Failure::Overflow);
        });
    }

    // The first `length` bytes of a line whose end has not come yet, the last of them `last`: a
    // CR there may still turn out to be part of the terminator.
    static void openLine(std::size_t length, char last) {
        if (length - (last == '\r' ? 1 : 0) > kMost) throw Failure(Failure::Overflow);
    }

private:
    std::size_t seen_ = 0;
    std::size_t lines_ = 0;
};

// The start of a line that a part cut off, kept until the line's end arrives. It holds no more
// than the longest line a count can hold (and the part that ends it), and grows past a megabyte
// only while the system can give the memory.
class Carry {
public:
    explicit Carry(const FileSystem& files) : files_(files) {}

    const char* begin() const { return bytes_.data(); }
    const char* end() const { return bytes_.data() + bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    void clear() { bytes_.clear(); }

    void append(const char* begin, const char* end) {
        const std::size_t more = static_cast<std::size_t>(end - begin);
        if (more == 0) return;
        if (bytes_.size() + more > bytes_.capacity()) grow(bytes_.size() + more);
        std::memcpy(bytes_.data() + bytes_.size(), begin, more);
        bytes_.resize(bytes_.size() + more);
    }

private:
    void grow(std::size_t wanted) {
        constexpr std::size_t kCheckedFrom = 1 << 20;
        const std::size_t capacity = bytes_.capacity();
        const std::size_t grown = std::max(wanted, std::min(capacity + capacity / 2, kMost + 1));
        if (grown >= kCheckedFrom && grown - capacity > files_.availableMemory()) throw Failure(Failure::OutOfMemory);
        bytes_.reserve(grown);
    }

    const FileSystem& files_;
    GrowableArray<char> bytes_;
};

// Hands ranges on to the caller's sink and notes whether it stopped the read, after which the
// line still open is no line: its end was never read.
class StopWatch {
public:
    explicit StopWatch(const LineRangeSink& lines) : lines_(lines) {}

    void operator()(const char* begin, const char* end) {
        try {
            lines_(begin, end);
        } catch (const StopReading&) {
            stopped_ = true;
            throw;
        }
    }
    // The file's last range: a stop there has nothing left to stop.
    void last(const char* begin, const char* end) {
        try {
            lines_(begin, end);
        } catch (const StopReading&) {
            stopped_ = true;
        }
    }
    bool stopped() const { return stopped_; }

private:
    const LineRangeSink& lines_;
    bool stopped_ = false;
};

} // namespace

FileBytes ReadTextFileLines(const FileSystem& files, const QString& path, const LineRangeSink& lines) {
    // The read's state, reached through one reference so that the part sink needs no allocation
    // (a count of many small files makes one such read a file).
    struct Reading {
        LimitCheck limits;
        StopWatch hand;
        const char* lineBegin = nullptr;
    } reading{{}, StopWatch(lines)};
    LimitCheck& limits = reading.limits;
    StopWatch& hand = reading.hand;
    const char*& lineBegin = reading.lineBegin;
    FileBytes bytes = files.readAll(path, [&reading](const char* begin, const char* end) {
        if (!reading.lineBegin) reading.lineBegin = begin;
        const auto* feed = static_cast<const char*>(memrchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        if (feed) {
            reading.limits.range(reading.lineBegin, feed + 1);
            const char* from = reading.lineBegin;
            reading.lineBegin = feed + 1;
            reading.hand(from, feed + 1);
        }
        if (reading.lineBegin < end) LimitCheck::openLine(static_cast<std::size_t>(end - reading.lineBegin), end[-1]);
    });
    if (hand.stopped()) return bytes;
    const char* end = bytes.data.get() + bytes.size;
    if (!lineBegin) lineBegin = bytes.data.get();
    if (lineBegin < end) {
        limits.range(lineBegin, end);
        hand.last(lineBegin, end);
    }
    return bytes;
}

std::size_t StreamTextFileLines(const FileSystem& files, const QString& path, const LineRangeSink& lines) {
    LimitCheck limits;
    Carry carried(files);
    StopWatch watch(lines);
    const auto hand = [&](const char* begin, const char* end) {
        limits.range(begin, end);
        watch(begin, end);
    };
    const std::size_t size = files.readParts(path, [&](const char* begin, const char* end) {
        const auto* last = static_cast<const char*>(memrchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        if (!last) {
            const std::size_t open = static_cast<std::size_t>((carried.end() - carried.begin()) + (end - begin));
            LimitCheck::openLine(open, end[-1]);
            carried.append(begin, end);
            return;
        }
        if (!carried.empty()) {
            const auto* first =
                static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
            carried.append(begin, first + 1);
            hand(carried.begin(), carried.end());
            begin = first + 1;
        }
        if (begin <= last) hand(begin, last + 1);
        carried.clear();
        carried.append(last + 1, end);
    });
    if (!carried.empty() && !watch.stopped()) {
        limits.range(carried.begin(), carried.end());
        watch.last(carried.begin(), carried.end());
    }
    return size;
}
