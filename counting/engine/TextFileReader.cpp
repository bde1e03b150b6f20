#include "counting/engine/TextFileReader.h"

#include "counting/engine/GrowableArray.h"
#include "counting/engine/Utf16ToUtf8.h"
#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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

namespace {

// A file whose first bytes are a UTF-16 mark, as UTF-8: a buffer of its own that its rows point into.
FileBytes convertedFromUtf16(const FileSystem& files, const FileBytes& bytes, Utf16ToUtf8::Order order) {
    const std::size_t most = Utf16ToUtf8::mostOut(bytes.size);
    if (most > files.availableMemory()) throw Failure(Failure::OutOfMemory);
    std::shared_ptr<char[]> converted(new char[most]);
    Utf16ToUtf8 converter(order);
    const char* data = bytes.data.get();
    char* end = converter.convert(data + 2, data + bytes.size, converted.get());
    const auto size = static_cast<std::size_t>(converter.finish(end) - converted.get());
    return {std::move(converted), size};
}

} // namespace

FileBytes ReadTextFileLines(const FileSystem& files, const QString& path, const LineRangeSink& lines) {
    // The read's state, reached through one reference so that the part sink needs no allocation
    // (a count of many small files makes one such read a file).
    struct Reading {
        LimitCheck limits;
        StopWatch hand;
        const char* start = nullptr; // of the file's bytes
        const char* lineBegin = nullptr;
        bool decided = false; // whether the file opens with a UTF-16 mark, once two bytes are in
        std::optional<Utf16ToUtf8::Order> utf16;
    } reading{{}, StopWatch(lines), nullptr, nullptr, false, std::nullopt};
    FileBytes bytes = files.readAll(path, [&reading](const char* begin, const char* end) {
        if (!reading.start) reading.start = begin;
        if (!reading.decided) {
            if (end - reading.start < 2) return;
            reading.utf16 = Utf16ToUtf8::markedOrder(std::string_view(reading.start, 2));
            reading.decided = true;
        }
        if (reading.utf16) return; // converted once read whole
        if (!reading.lineBegin) reading.lineBegin = reading.start;
        const auto* feed = static_cast<const char*>(memrchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        if (feed) {
            reading.limits.range(reading.lineBegin, feed + 1);
            const char* from = reading.lineBegin;
            reading.lineBegin = feed + 1;
            reading.hand(from, feed + 1);
        }
        if (reading.lineBegin < end) LimitCheck::openLine(static_cast<std::size_t>(end - reading.lineBegin), end[-1]);
    });
    if (reading.hand.stopped()) return bytes;
    if (reading.utf16) {
        bytes = convertedFromUtf16(files, bytes, *reading.utf16);
        reading.lineBegin = nullptr;
    }
    const char* end = bytes.data.get() + bytes.size;
    const char* lineBegin = reading.lineBegin ? reading.lineBegin : bytes.data.get();
    if (lineBegin < end) {
        reading.limits.range(lineBegin, end);
        reading.hand.last(lineBegin, end);
    }
    return bytes;
}

std::size_t streamTextFileLines(const FileSystem& files, const QString& path, const LineRangeSink& lines) {
    LimitCheck limits;
    Carry carried(files);
    StopWatch watch(lines);
    const auto hand = [&](const char* begin, const char* end) {
        limits.range(begin, end);
        watch(begin, end);
    };
    const auto arrived = [&](const char* begin, const char* end) {
        if (begin == end) return;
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
    };
    // The first bytes wait until two are in, to tell whether a UTF-16 mark opens the file; a UTF-16
    // file goes on as UTF-8, a part at a time.
    std::string start;
    std::optional<Utf16ToUtf8> utf16;
    std::vector<char> converted;
    const auto convert = [&](const char* begin, const char* end) {
        converted.resize(Utf16ToUtf8::mostOut(static_cast<std::size_t>(end - begin)));
        const char* out = utf16->convert(begin, end, converted.data());
        arrived(converted.data(), out);
    };
    bool decided = false;
    const std::size_t size = files.readParts(path, [&](const char* begin, const char* end) {
        if (!decided) {
            start.append(begin, end);
            if (start.size() < 2) return;
            decided = true;
            if (const auto order = Utf16ToUtf8::markedOrder(start)) {
                utf16.emplace(*order);
                convert(start.data() + 2, start.data() + start.size());
            } else {
                arrived(start.data(), start.data() + start.size());
            }
            return;
        }
        if (utf16)
            convert(begin, end);
        else
            arrived(begin, end);
    });
    if (watch.stopped()) return size;
    try {
        // What waits still: a file of one byte, the end of a UTF-16 file.
        if (!decided) arrived(start.data(), start.data() + start.size());
        char tail[8];
        if (utf16) arrived(tail, utf16->finish(tail));
    } catch (const StopReading&) {
        return size;
    }
    if (!carried.empty()) {
        limits.range(carried.begin(), carried.end());
        watch.last(carried.begin(), carried.end());
    }
    return size;
}
