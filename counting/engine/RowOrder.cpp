#include "counting/engine/RowOrder.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kDigit = 0x10000; // one radix pass sorts 16 bits

std::uint32_t largestCount(const ResultTable& table) {
    return table.size() == 0 ? 0 : *std::max_element(table.lengths.begin(), table.lengths.end());
}

// Where each bucket starts when buckets run in the given direction, from their sizes in
// start[1..buckets]; afterwards start[b + 1] is the first place of bucket b.
void placeBuckets(std::vector<std::uint32_t>& start, std::uint32_t buckets, bool descending) {
    std::uint32_t at = 0;
    for (std::uint32_t i = 0; i < buckets; ++i) {
        const std::uint32_t b = descending ? buckets - 1 - i : i;
        const std::uint32_t size = start[b + 1];
        start[b + 1] = at;
        at += size;
    }
}

// Sizes of the buckets of (key >> shift) & 0xFFFF, in start[1..buckets].
std::vector<std::uint32_t> bucketSizes(const ResultTable& table, int shift, std::uint32_t buckets) {
    std::vector<std::uint32_t> start(buckets + 1, 0);
    for (std::uint32_t key : table.lengths)
        ++start[((key >> shift) & 0xFFFF) + 1];
    return start;
}

// One stable pass keyed by (key >> shift) & 0xFFFF: rows taken in the order of `from`, or in
// storage order when `from` is null.
void countingPass(const ResultTable& table, const std::uint32_t* from, std::uint32_t* to, int shift,
                  std::uint32_t buckets, bool descending) {
    std::vector<std::uint32_t> start = bucketSizes(table, shift, buckets);
    placeBuckets(start, buckets, descending);
    const std::uint32_t* keys = table.lengths.data();
    const auto rows = static_cast<std::uint32_t>(table.size());
    for (std::uint32_t i = 0; i < rows; ++i) {
        const std::uint32_t row = from ? from[i] : i;
        to[start[((keys[row] >> shift) & 0xFFFF) + 1]++] = row;
    }
}

} // namespace

namespace RowOrder {

void byCount(const ResultTable& table, bool descending, std::vector<std::uint32_t>& order) {
    const std::uint32_t most = largestCount(table);
    order.resize(table.size());
    if (most < kDigit) {
        countingPass(table, nullptr, order.data(), 0, most + 1, descending);
        return;
    }
    std::vector<std::uint32_t> low(table.size());
    countingPass(table, nullptr, low.data(), 0, kDigit, descending);
    countingPass(table, low.data(), order.data(), 16, (most >> 16) + 1, descending);
}

void flipByCount(const ResultTable& table, const std::vector<std::uint32_t>& sorted, bool descending,
                 std::vector<std::uint32_t>& order) {
    const std::uint32_t most = largestCount(table);
    if (most >= kDigit) {
        byCount(table, descending, order);
        return;
    }
    // Bucket b holds the rows of count b: where it lies in `sorted`, and where it goes.
    const std::uint32_t buckets = most + 1;
    const std::vector<std::uint32_t> sizes = bucketSizes(table, 0, buckets);
    std::vector<std::uint32_t> from = sizes;
    std::vector<std::uint32_t> to = sizes;
    placeBuckets(from, buckets, !descending);
    placeBuckets(to, buckets, descending);
    order.resize(table.size());
    for (std::uint32_t b = 0; b < buckets; ++b)
        if (sizes[b + 1] != 0)
            std::memcpy(order.data() + to[b + 1], sorted.data() + from[b + 1], sizes[b + 1] * sizeof(std::uint32_t));
}

} // namespace RowOrder
