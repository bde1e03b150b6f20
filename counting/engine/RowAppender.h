#pragma once

#include "counting/engine/LineFeeds.h"
#include "counting/engine/ResultTable.h"
#include "platform/system/Failure.h"
#include "platform/system/LineText.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

// Adds the rows of one file to a table, each with its line number. Inline, since a count calls it
// for every kept line.
class RowAppender {
public:
    // Rows point at the lines where they are, or, `copying`, at copies the table keeps (for lines
    // in a buffer that is about to be used again). The rows start a segment of their own, and
    // another wherever a row would start `segmentReach` bytes or more past the segment's base.
    explicit RowAppender(ResultTable& table, bool copying = false,
                         std::uint64_t segmentReach = ResultTable::kSegmentReach)
        : table_(table), copying_(copying), reach_(segmentReach) {}

    // The file arrives in ranges of whole lines, one after the other; each is announced before its
    // lines are added and closed after, so that the line feeds between kept lines are counted
    // even when the range's buffer is used again for the next one.
    void beginRange(const char* begin, const char* end) {
        lineAt_ = begin;
        rangeEnd_ = end;
    }
    void endRange(const char* end) { advanceTo(end); }

    // `line` lies in the current range, after any line added before it.
    void add(std::string_view line) {
        if (table_.size() >= kMostRows) throw Failure(Failure::Overflow);
        // Room first, so that the three arrays never differ in length and a segment can start.
        table_.offsets.reserveMore(1);
        table_.lengths.reserveMore(1);
        table_.lineNumbers.reserveMore(1);
        table_.segments.reserveMore(1);
        const std::uint32_t count = LineText::length(line);
        const bool wide = count != line.size();
        // A wide line's bytes end at its terminator, which a copy brings along.
        const char* kept = copying_ || (wide && !terminated(line)) ? copyOf(line, wide) : line.data();
        if (!inSegment(kept, kept)) startSegment(kept);
        advanceTo(line.data());
        table_.offsets.push_back(static_cast<std::uint32_t>(kept - base_));
        table_.lengths.push_back(count);
        table_.lineNumbers.push_back(stored(lineNumber_) | (wide ? ResultTable::kWideLine : 0));
    }

    // Adds every non-empty line of [begin, end), a range of whole lines (see forEachLineIn) in the
    // current range, after any line added before.
    void addNonEmptyLines(const char* begin, const char* end);

private:
    // A copy of the line in the table's blocks, followed by CR LF when `terminating`.
    const char* copyOf(std::string_view line, bool terminating);
    // True when a LF or CR LF follows the line in the current range.
    bool terminated(std::string_view line) const {
        const char* end = line.data() + line.size();
        return (end < rangeEnd_ && *end == '\n') || (rangeEnd_ - end >= 2 && end[0] == '\r' && end[1] == '\n');
    }
    // True when rows starting anywhere from `first` to `last` fit the current segment.
    bool inSegment(const char* first, const char* last) const {
        const auto base = reinterpret_cast<std::uintptr_t>(base_);
        return base_ && reinterpret_cast<std::uintptr_t>(first) >= base &&
               reinterpret_cast<std::uintptr_t>(last) - base < reach_;
    }
    // Rows from the next one on have their bytes at `base` plus their offset; the table has room
    // for the segment.
    void startSegment(const char* base) {
        table_.segments.push_back({base, table_.size()});
        base_ = base;
    }
    // Counts the line feeds up to `at`, the start of a line.
    void advanceTo(const char* at);
    static std::uint32_t stored(std::uint64_t number) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(number, ResultTable::kWideLine - 1));
    }

    // The list numbers its rows with a signed 32-bit index.
    static constexpr std::size_t kMostRows = static_cast<std::size_t>(std::numeric_limits<int>::max());

    ResultTable& table_;
    bool copying_;
    std::uint64_t reach_;
    const char* base_ = nullptr;   // of the current segment; none before the first row
    std::uint64_t lineNumber_ = 1; // of the line that starts at lineAt_
    const char* lineAt_ = nullptr;
    const char* rangeEnd_ = nullptr;
};
