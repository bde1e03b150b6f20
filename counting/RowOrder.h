#pragma once

#include "counting/ResultTable.h"

#include <cstdint>
#include <vector>

// Display orders of a table's rows, each a stable sort: rows that compare equal keep their
// storage order, whichever direction is asked for.
namespace RowOrder {

// By count, numerically (the order of the ten-digit key). Linear time: a counting sort, or two
// 16-bit radix passes when a count exceeds 65535.
std::vector<std::uint32_t> byCount(const ResultTable& table, bool descending);

// By the count's decimal text compared as text ("10" before "9").
std::vector<std::uint32_t> byCountText(const ResultTable& table, bool descending);

// By the line's characters.
std::vector<std::uint32_t> byLine(const ResultTable& table, bool descending);

} // namespace RowOrder
