#pragma once

#include "counting/engine/LineFeeds.h"
#include "counting/engine/ResultTable.h"
#include "platform/Failure.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

// Adds the rows of one file to a table, each with its line number. Inline, since a count calls it
// for every kept line.
class RowAppender {
public:
    // Rows point at the lines where they are, or, `copying`, at copies the table keeps (for lines
    // in a buffer that is about to be used again).
    explicit RowAppender(ResultTable& table, bool copying = false) : table_(table), copying_(copying) {}

    // The file arrives in ranges of whole lines, one after the other; each is announced before its
    // lines are added and closed after, so that the line feeds between kept lines are counted
    // even when the range's buffer is used again for the next one.
    void beginRange(const char* begin) { lineAt_ = begin; }
    void endRange(const char* end) { advanceTo(end); }

    // `line` lies in the current range, after any line added before it.
    void add(std::string_view line) {
        if (table_.starts.size() >= kMostRows) throw Failure(Failure::Overflow);
        // Room first, so that the three arrays never differ in length.
        table_.starts.reserveMore(1);
        table_.lengths.reserveMore(1);
        table_.lineNumbers.reserveMore(1);
        const char* kept = copying_ ? copyOf(line) : line.data();
        advanceTo(line.data());
        table_.starts.push_back(kept);
        table_.lengths.push_back(static_cast<std::uint32_t>(line.size()));
        table_.lineNumbers.push_back(stored(lineNumber_));
    }

    // Adds every non-empty line of [begin, end), a range of whole lines (see forEachLineIn) in the
    // current range, after any line added before.
    void addNonEmptyLines(const char* begin, const char* end);

private:
    const char* copyOf(std::string_view line);
    // Counts the line feeds up to `at`, the start of a line.
    void advanceTo(const char* at);
    static std::uint32_t stored(std::uint64_t number) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(number, std::numeric_limits<std::uint32_t>::max()));
    }

    // The list numbers its rows with a signed 32-bit index.
    static constexpr std::size_t kMostRows = static_cast<std::size_t>(std::numeric_limits<int>::max());

    ResultTable& table_;
    bool copying_;
    std::uint64_t lineNumber_ = 1; // of the line that starts at lineAt_
    const char* lineAt_ = nullptr;
};
