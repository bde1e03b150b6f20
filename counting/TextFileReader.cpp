#include "counting/TextFileReader.h"

#include "platform/Failure.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kMostLines = std::numeric_limits<std::int32_t>::max();

// Only a file past 2 GiB can hold more lines, or a longer line, than a signed 32-bit count allows,
// so smaller files skip this extra pass.
void checkLimits(const TextFileLines& lines) {
    if (lines.bytes().size <= kMostLines)
        return;
    std::size_t count = 0;
    lines.forEach([&](std::string_view line) {
        if (++count > kMostLines || line.size() > kMostLines)
            throw Failure(Failure::Overflow);
    });
}

} // namespace

TextFileLines ReadTextFileLines(const FileSystem& files, const QString& path) {
    TextFileLines lines(files.readAll(path));
    checkLimits(lines);
    return lines;
}
