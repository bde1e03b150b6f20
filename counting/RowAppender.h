#pragma once

#include "counting/ResultTable.h"
#include "platform/Failure.h"

#include <limits>
#include <string_view>

// Adds rows to a table; inline, since a count calls it for every kept line.
class RowAppender {
public:
    explicit RowAppender(ResultTable& table) : table_(table) {}

    void add(std::string_view line) {
        // The list numbers its rows with a signed 32-bit index.
        if (table_.starts.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw Failure(Failure::Overflow);
        table_.starts.push_back(line.data());
        table_.lengths.push_back(static_cast<std::uint32_t>(line.size()));
    }

private:
    ResultTable& table_;
};
