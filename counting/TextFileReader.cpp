/*
 * Reads a file through FileSystem::readAll and hands the sink whole lines. Each chunk is cut after
 * its last line feed, and the bytes past it wait for a later chunk or the end of the file.
 * LimitCheck sees each range before the sink does, so an overflow fails before the sink gets those
 * lines.
 */
#include "counting/TextFileReader.h"

#include "platform/Failure.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <cstring>
#include <limits>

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

// The sink does nothing, so only the limits are checked before the bytes become lines.
TextFileLines ReadTextFileLines(const FileSystem& files, const QString& path) {
    return TextFileLines(ReadTextFileLines(files, path, [](const char*, const char*) {}));
}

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
    // When no chunk was handed over, the tail starts at the buffer, and an empty file passes
    // nothing to the sink.
    if (!lineBegin) lineBegin = bytes.data.get();
    if (lineBegin < end) {
        limits.range(lineBegin, end);
        lines(lineBegin, end);
    }
    return bytes;
}
