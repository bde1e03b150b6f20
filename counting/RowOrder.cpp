/*
 * Builds display orders as vectors of storage indices. byCount places rows with one or two stable
 * counting passes over the counts, while byCountText and byLine give a comparison to stableBy for
 * std::stable_sort. Every order starts from 0, 1, 2..., so rows that compare equal keep their
 * storage order.
 */
#include "counting/RowOrder.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <string_view>

namespace {

// One stable counting pass over `from`, keyed by (key >> shift) & mask, into `to`.
void countingPass(const std::uint32_t* keys, const std::vector<std::uint32_t>& from, std::vector<std::uint32_t>& to,
                  int shift, std::uint32_t buckets, bool descending) {
    // Slot b + 1 first counts the rows of bucket b. The mask keeps 16 bits, so the callers' bucket
    // count must cover every masked key.
    std::vector<std::uint32_t> start(buckets + 1, 0);
    for (std::uint32_t row : from)
        ++start[((keys[row] >> shift) & 0xFFFF) + 1];
    if (descending) {
        // Bucket b starts after every bucket above it.
        std::uint32_t at = 0;
        // Counts turn into start positions from the top bucket down: for keys 2, 0, 2, 1, bucket 2
        // starts at 0, bucket 1 at 2 and bucket 0 at 3.
        for (std::uint32_t b = buckets; b-- > 0;) {
            const std::uint32_t size = start[b + 1];
            start[b + 1] = at;
            at += size;
        }
        for (std::uint32_t row : from)
            to[start[((keys[row] >> shift) & 0xFFFF) + 1]++] = row;
        return;
    }
    // Prefix sums make start[b] the first slot of bucket b: keys 2, 0, 2, 1 put bucket 0 at 0,
    // bucket 1 at 1 and bucket 2 at 2.
    for (std::uint32_t b = 1; b <= buckets; ++b)
        start[b] += start[b - 1];
    for (std::uint32_t row : from)
        to[start[(keys[row] >> shift) & 0xFFFF]++] = row;
}

std::vector<std::uint32_t> storageOrder(std::size_t rows) {
    std::vector<std::uint32_t> order(rows);
    std::iota(order.begin(), order.end(), 0u);
    return order;
}

template <typename Less> std::vector<std::uint32_t> stableBy(const ResultTable& table, bool descending, Less less) {
    std::vector<std::uint32_t> order = storageOrder(table.size());
    // Swapping the arguments reverses the order but not the ties, so equal rows stay in storage
    // order.
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return less(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), less);
    return order;
}

} // namespace

namespace RowOrder {

std::vector<std::uint32_t> byCount(const ResultTable& table, bool descending) {
    const std::uint32_t* keys = table.lengths.data();
    const std::size_t rows = table.size();
    const std::uint32_t most = rows == 0 ? 0 : *std::max_element(table.lengths.begin(), table.lengths.end());
    std::vector<std::uint32_t> from = storageOrder(rows);
    std::vector<std::uint32_t> to(rows);
    // Counts below 65536 take one pass, with a bucket for each value. Larger ones sort by the low
    // 16 bits first, then by the high bits. The stable second pass keeps the low order among equal
    // high halves, and the result ends up in `from`.
    if (most < 0x10000) {
        countingPass(keys, from, to, 0, most + 1, descending);
        return to;
    }
    countingPass(keys, from, to, 0, 0x10000, descending);
    countingPass(keys, to, from, 16, (most >> 16) + 1, descending);
    return from;
}

std::vector<std::uint32_t> byCountText(const ResultTable& table, bool descending) {
    const auto text = [&](std::uint32_t row, char (&digits)[12]) {
        // Twelve bytes hold the ten digits of any 32-bit count.
        const auto end = std::to_chars(digits, digits + sizeof digits, table.lengths[row]).ptr;
        return std::string_view(digits, static_cast<std::size_t>(end - digits));
    };
    return stableBy(table, descending, [&](std::uint32_t a, std::uint32_t b) {
        char left[12];
        char right[12];
        return text(a, left) < text(b, right);
    });
}

std::vector<std::uint32_t> byLine(const ResultTable& table, bool descending) {
    return stableBy(table, descending, [&](std::uint32_t a, std::uint32_t b) {
        const auto* left = reinterpret_cast<const unsigned char*>(table.starts[a]);
        const auto* right = reinterpret_cast<const unsigned char*>(table.starts[b]);
        return std::lexicographical_compare(left, left + table.lengths[a], right, right + table.lengths[b],
                                            [](unsigned char x, unsigned char y) {
                                                return CodePage::toUnicode(x) < CodePage::toUnicode(y);
                                            });
    });
}

} // namespace RowOrder
