#include "counting/engine/TextFileReader.h"

#include "platform/Failure.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr std::size_t kMost = std::numeric_limits<std::int32_t>::max();

// A file holds no more lines, and no longer line, than it has bytes: only past 2 GiB can a count
// overflow, so only there are the lines counted.
class LimitCheck {
public:
    void range(const char* begin, const char* end) {
        seen_ += static_cast<std::size_t>(end - begin);
        if (seen_ <= kMost) return;
        forEachLineIn(begin, end, [&](std::string_view line) {
            if (++lines_ > kMost || line.size() > kMost) throw Failure(Failure::Overflow);
        });
    }

private:
    std::size_t seen_ = 0;
    std::size_t lines_ = 0;
};

} // namespace

FileBytes ReadTextFileLines(const FileSystem& files, const QString& path, const LineRangeSink& lines) {
    LimitCheck limits;
    const char* lineBegin = nullptr;
    FileBytes bytes = files.readAll(path, [&](const char* begin, const char* end) {
        if (!lineBegin) lineBegin = begin;
        const auto* feed = static_cast<const char*>(memrchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        if (!feed) return;
        limits.range(lineBegin, feed + 1);
        lines(lineBegin, feed + 1);
        lineBegin = feed + 1;
    });
    const char* end = bytes.data.get() + bytes.size;
    if (!lineBegin) lineBegin = bytes.data.get();
    if (lineBegin < end) {
        limits.range(lineBegin, end);
        lines(lineBegin, end);
    }
    return bytes;
}

std::size_t StreamTextFileLines(const FileSystem& files, const QString& path, const LineRangeSink& lines) {
    LimitCheck limits;
    // The start of a line that a part cut off, kept until the line's end arrives.
    std::string carried;
    const auto hand = [&](const char* begin, const char* end) {
        limits.range(begin, end);
        lines(begin, end);
    };
    const std::size_t size = files.readParts(path, [&](const char* begin, const char* end) {
        const auto* last = static_cast<const char*>(memrchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        if (!last) {
            carried.append(begin, end);
            return;
        }
        if (!carried.empty()) {
            const auto* first =
                static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
            carried.append(begin, first + 1);
            hand(carried.data(), carried.data() + carried.size());
            begin = first + 1;
        }
        if (begin <= last) hand(begin, last + 1);
        carried.assign(last + 1, end);
    });
    if (!carried.empty()) hand(carried.data(), carried.data() + carried.size());
    return size;
}
