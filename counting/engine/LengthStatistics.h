#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The shape of a set of line lengths: how many, the extremes, the middle and the spread.
//
// The median of an even number of rows is the mean of the two middle lengths. The 95th percentile
// is the nearest rank: the shortest length that at least 95% of the rows do not exceed (row number
// ceil(0.95 n) in increasing order), so it is always a length that occurs and reads as "95% of the
// lines are this long or shorter".
//
// The histogram's ranges grow in steps of 1, 2, 5 a decade (1, 2-4, 5-9, 10-19, 20-49, 50-99,
// 100-199, ...): their bounds are the round numbers people think of line lengths in, and since each
// range is two to two and a half times the one before, a few very long lines only add ranges of their
// own instead of crowding every ordinary line into the first bar. A range 0 comes first, for empty
// rows.
struct LengthStatistics {
    struct Range {
        std::uint32_t shortest = 0; // both bounds included
        std::uint32_t longest = 0;
        std::uint64_t rows = 0;
        bool operator==(const Range&) const = default;
    };

    std::uint64_t rows = 0;
    std::uint32_t shortest = 0; // all figures are 0 when there are no rows
    std::uint32_t longest = 0;
    double mean = 0;
    double median = 0;
    std::uint32_t percentile95 = 0;
    // The consecutive ranges from the one holding the shortest length to the one holding the longest,
    // the empty ones between included so that the ranges form a continuous axis; none for no rows.
    std::vector<Range> histogram;

    // The statistics of `lengths`, in any order. Linear time: no full sort is made. Fails with
    // std::bad_alloc when there is no memory for its counting table (512 KiB).
    static LengthStatistics of(std::span<const std::uint32_t> lengths);
};
