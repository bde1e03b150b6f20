#include "counting/engine/RowAppender.h"

#include "counting/engine/TextFileLines.h"

#include <algorithm>
#include <cstring>
#include <memory>

const char* RowAppender::copyOf(std::string_view line, bool terminating) {
    // Copies go into blocks of a megabyte or so, each kept in the table's buffers and the base of
    // a segment from its first row on.
    constexpr std::size_t kBlock = 1 << 20;
    const std::size_t size = line.size() + (terminating ? 2 : 0);
    if (size > table_.copyRoom) {
        const std::size_t blockSize = std::max(kBlock, size);
        std::shared_ptr<char[]> block(new char[blockSize]);
        char* start = block.get();
        // Kept before it is used, so that a failure here leaves no copy pointing at a freed block.
        table_.buffers.push_back(std::move(block));
        table_.copyAt = start;
        table_.copyRoom = blockSize;
        startSegment(start);
    }
    char* at = table_.copyAt;
    std::memcpy(at, line.data(), line.size());
    if (terminating) std::memcpy(at + line.size(), "\r\n", 2);
    table_.copyAt += size;
    table_.copyRoom -= size;
    return at;
}

void RowAppender::advanceTo(const char* at) {
    if (!lineAt_ || at <= lineAt_) return;
    lineNumber_ += LineFeeds::count(lineAt_, at);
    lineAt_ = at;
}

void RowAppender::addNonEmptyLines(const char* begin, const char* end) {
    // A last line without a terminator may need a copy that has one: it goes the way of single
    // rows, the lines before it in bulk.
    if (begin < end && end[-1] != '\n') {
        const auto* feed = static_cast<const char*>(memrchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        const char* tail = feed ? feed + 1 : begin;
        addNonEmptyLines(begin, tail);
        advanceTo(tail);
        add(std::string_view(tail, static_cast<std::size_t>(end - tail)));
        return;
    }
    // A non-empty line takes two bytes at least, its terminator included: with that much room each
    // line is written without a test, an empty one being overwritten by the next. Room that is
    // never written costs address space, not memory.
    const std::size_t most = static_cast<std::size_t>(end - begin) / 2 + 1;
    // A range is a part of the file and the end of a line begun in the part before, far less than a
    // segment's reach: a segment that starts with the range holds all of its rows, so the range is
    // checked once, not each line. One that is larger after all goes a line at a time.
    const std::size_t first = table_.size();
    if (copying_ || first + most > kMostRows || static_cast<std::uint64_t>(end - begin) > reach_) {
        forEachLineIn(begin, end, [&](std::string_view line) {
            if (!line.empty()) add(line);
        });
        return;
    }
    table_.offsets.reserveMore(most);
    table_.lengths.reserveMore(most);
    table_.lineNumbers.reserveMore(most);
    if (!inSegment(begin, end > begin ? end - 1 : begin)) {
        table_.segments.reserveMore(1);
        startSegment(begin);
    }
    advanceTo(begin);
    const char* base = base_;
    std::uint32_t* offsets = table_.offsets.data() + first;
    std::uint32_t* lengths = table_.lengths.data() + first;
    std::uint32_t* numbers = table_.lineNumbers.data() + first;
    std::uint64_t number = lineNumber_;
    std::size_t added = 0;
    forEachMarkedLineIn(begin, end, [&](std::string_view line, std::size_t ascii) {
        const std::uint32_t count =
            ascii == line.size() ? static_cast<std::uint32_t>(line.size()) : LineText::length(line, ascii);
        offsets[added] = static_cast<std::uint32_t>(line.data() - base);
        lengths[added] = count;
        numbers[added] = stored(number++) | (count != line.size() ? ResultTable::kWideLine : 0);
        added += line.empty() ? 0u : 1u;
    });
    table_.offsets.resize(first + added);
    table_.lengths.resize(first + added);
    table_.lineNumbers.resize(first + added);
    lineNumber_ = number;
    lineAt_ = end;
}
