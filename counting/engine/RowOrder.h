#pragma once

#include "counting/engine/ResultTable.h"

#include <cstdint>
#include <vector>

// Display orders of a table's rows, each a stable sort: rows that compare equal keep their
// storage order, whichever direction is asked for. Each fills `order` (its memory is reused).
namespace RowOrder {

// By count, numerically (the order of the ten-digit key). Linear time: a counting sort, or two
// 16-bit radix passes when a count exceeds 65535.
void byCount(const ResultTable& table, bool descending, std::vector<std::uint32_t>& order);

// The other direction of `sorted`, an order by count: since equal counts keep their storage order
// either way, only whole runs of equal counts change places, which is a few block copies.
void flipByCount(const ResultTable& table, const std::vector<std::uint32_t>& sorted, bool descending,
                 std::vector<std::uint32_t>& order);

} // namespace RowOrder
