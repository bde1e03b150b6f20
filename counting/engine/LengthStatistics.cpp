#include "counting/engine/LengthStatistics.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Where each histogram range starts: 0, then 1, 2, 5 times each power of ten up to 2e9.
constexpr std::array<std::uint32_t, 30> kRangeStarts = [] {
    std::array<std::uint32_t, 30> starts{};
    std::uint32_t decade = 1;
    std::size_t at = 1;
    while (at < starts.size()) {
        for (std::uint32_t step : {1u, 2u, 5u})
            if (at < starts.size()) starts[at++] = step * decade;
        decade *= 10;
    }
    return starts;
}();

std::size_t rangeOf(std::uint32_t length) {
    return static_cast<std::size_t>(std::upper_bound(kRangeStarts.begin(), kRangeStarts.end(), length) -
                                    kRangeStarts.begin()) -
           1;
}

std::uint32_t rangeEnd(std::size_t range) {
    return range + 1 < kRangeStarts.size() ? kRangeStarts[range + 1] - 1 : std::numeric_limits<std::uint32_t>::max();
}

// Lengths below this, nearly every real line, are counted in a table that stays in the cache; the
// rare longer ones are set aside and selected with nth_element. Either way no full sort is made.
constexpr std::uint32_t kCounted = 1u << 16;

class LengthCounts {
public:
    explicit LengthCounts(std::span<const std::uint32_t> lengths) : counts_(kCounted, 0) {
        for (const std::uint32_t length : lengths) {
            if (length < kCounted)
                ++counts_[length];
            else
                longer_.push_back(length);
        }
        counted_ = lengths.size() - longer_.size();
    }

    // Exact for any row count the results can hold (fewer than 2^32 rows of fewer than 2^32 each).
    std::uint64_t sum() const {
        std::uint64_t sum = 0;
        for (std::uint32_t length = 0; length < kCounted; ++length)
            sum += length * counts_[length];
        for (const std::uint32_t length : longer_)
            sum += length;
        return sum;
    }

    // The length of row `rank` (1-based) in increasing order.
    std::uint32_t atRank(std::uint64_t rank) {
        if (rank <= counted_) {
            std::uint64_t seen = 0;
            for (std::uint32_t length = 0;; ++length) {
                seen += counts_[length];
                if (seen >= rank) return length;
            }
        }
        const auto nth = longer_.begin() + static_cast<std::ptrdiff_t>(rank - counted_ - 1);
        std::nth_element(longer_.begin(), nth, longer_.end());
        return *nth;
    }

    std::vector<LengthStatistics::Range> histogram(std::uint32_t shortest, std::uint32_t longest) const {
        const std::size_t first = rangeOf(shortest);
        std::vector<LengthStatistics::Range> ranges;
        for (std::size_t range = first; range <= rangeOf(longest); ++range) {
            LengthStatistics::Range counted{kRangeStarts[range], rangeEnd(range), 0};
            for (std::uint32_t length = counted.shortest; length <= counted.longest && length < kCounted; ++length)
                counted.rows += counts_[length];
            ranges.push_back(counted);
        }
        for (const std::uint32_t length : longer_)
            ++ranges[rangeOf(length) - first].rows;
        return ranges;
    }

private:
    std::vector<std::uint64_t> counts_;
    std::vector<std::uint32_t> longer_;
    std::uint64_t counted_ = 0;
};

} // namespace

LengthStatistics LengthStatistics::of(std::span<const std::uint32_t> lengths) {
    LengthStatistics statistics;
    if (lengths.empty()) return statistics;
    LengthCounts counts(lengths);
    const std::uint64_t rows = lengths.size();
    statistics.rows = rows;
    statistics.shortest = counts.atRank(1);
    statistics.longest = counts.atRank(rows);
    statistics.mean = static_cast<double>(counts.sum()) / static_cast<double>(rows);
    const std::uint32_t lowerMiddle = counts.atRank((rows + 1) / 2);
    const std::uint32_t upperMiddle = rows % 2 != 0 ? lowerMiddle : counts.atRank(rows / 2 + 1);
    statistics.median = (static_cast<double>(lowerMiddle) + static_cast<double>(upperMiddle)) / 2;
    statistics.percentile95 = counts.atRank((rows * 95 + 99) / 100);
    statistics.histogram = counts.histogram(statistics.shortest, statistics.longest);
    return statistics;
}
