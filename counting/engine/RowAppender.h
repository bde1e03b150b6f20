#pragma once

#include "counting/engine/LineFeeds.h"
#include "counting/engine/ResultTable.h"
#include "platform/Failure.h"

#include <limits>
#include <string_view>

// Adds rows to a table. Inline, since a count calls it for every kept line.
class RowAppender {
public:
    // Rows point at the lines where they are, or, `copying`, at copies the table keeps (for lines
    // in a buffer that is about to be used again).
    explicit RowAppender(ResultTable& table, bool copying = false) : table_(table), copying_(copying) {}

    void add(std::string_view line) {
        if (table_.starts.size() >= kMostRows) throw Failure(Failure::Overflow);
        table_.starts.push_back(copying_ ? copyOf(line) : line.data());
        table_.lengths.push_back(static_cast<std::uint32_t>(line.size()));
    }

    // Adds every non-empty line of [begin, end), a range of whole lines (see forEachLineIn).
    void addNonEmptyLines(const char* begin, const char* end);

private:
    const char* copyOf(std::string_view line);

    // The list numbers its rows with a signed 32-bit index.
    static constexpr std::size_t kMostRows = static_cast<std::size_t>(std::numeric_limits<int>::max());

    ResultTable& table_;
    bool copying_;
};
