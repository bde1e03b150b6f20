/*
 * Tests LengthStatistics::of, first against fixed cases and then against figures worked out from a
 * sorted copy of random lengths. Each fixed case lists the expected shortest, longest, mean,
 * median, nearest-rank 95th percentile and histogram. The `consecutive` helper builds the long
 * runs of adjacent, mostly empty ranges that outlier cases expect. Those cases expect ranges to
 * start at 0, 1, 2, 5, 10, 20, 50 and so on, covering the span from the shortest row's range to
 * the longest's. The random test fixes its seed and checks every figure, and also checks that the
 * histogram has no gaps and counts each row once.
 */
#include "counting/engine/LengthStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

using Range = LengthStatistics::Range;
// The largest 32-bit length. It ends the last histogram range in the outlier case, and the random
// test draws lengths within two of it.
constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

// The expected figures for one list of lengths. The row count is not stored because it is always
// the size of `lengths`.
struct StatisticsCase {
    const char* name;
    std::vector<std::uint32_t> lengths;
    std::uint32_t shortest, longest;
    double mean, median;
    std::uint32_t percentile95;
    std::vector<Range> histogram;
};

// GoogleTest uses this to show a parameter in its messages, so a failure names the case and does
// not dump its fields.
void PrintTo(const StatisticsCase& c, std::ostream* out) {
    *out << c.name;
}

class Statistics : public ::testing::TestWithParam<StatisticsCase> {};

TEST_P(Statistics, FiguresAndHistogram) {
    const StatisticsCase& c = GetParam();
    const LengthStatistics s = LengthStatistics::of(c.lengths);
    // The row count must equal the number of lengths given, empty lines included.
    EXPECT_EQ(s.rows, c.lengths.size());
    EXPECT_EQ(s.shortest, c.shortest);
    EXPECT_EQ(s.longest, c.longest);
    // The mean and median are compared within a few ULPs, because a half such as 2.5 or
    // 1000000002.5 comes out of a division.
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_EQ(s.percentile95, c.percentile95);
    EXPECT_EQ(s.histogram, c.histogram);
}

// Consecutive ranges, each ending one before the next starts and the last at `lastEnd`.
std::vector<Range> consecutive(const std::vector<std::pair<std::uint32_t, std::uint64_t>>& startsAndRows,
                               std::uint32_t lastEnd) {
    // An empty list gives no ranges. For example, {{2, 3}, {5, 0}} with lastEnd 9 gives {2, 4, 3}
    // and {5, 9, 0}.
    std::vector<Range> ranges;
    for (std::size_t i = 0; i < startsAndRows.size(); ++i) {
        // Only the last entry takes `lastEnd`. Every earlier one ends one below the next start, so
        // the ranges meet without overlap.
        const std::uint32_t end = i + 1 < startsAndRows.size() ? startsAndRows[i + 1].first - 1 : lastEnd;
        ranges.push_back({startsAndRows[i].first, end, startsAndRows[i].second});
    }
    return ranges;
}

// In HugeOutlier, the mean is (3 + 3 + 4 + 4000000000) / 4 = 1000000002.5 and the median of 3, 3,
// 4, 4000000000 is (3 + 4) / 2 = 3.5. In AroundSixtyFourKi, 301072 / 5 = 60214.4, and 65535, 65536
// and 70000 all fall in 50000–99999. In EmptyLines, zero-length rows get a range {0, 0} of their
// own.
INSTANTIATE_TEST_SUITE_P(
    Lengths, Statistics,
    ::testing::Values(
        StatisticsCase{"OneRow", {7}, 7, 7, 7, 7, 7, {{5, 9, 1}}},
        StatisticsCase{"AllEqual", {12, 12, 12, 12, 12}, 12, 12, 12, 12, 12, {{10, 19, 5}}},
        StatisticsCase{"OddCount", {5, 1, 3}, 1, 5, 3, 3, 5, {{1, 1, 1}, {2, 4, 1}, {5, 9, 1}}},
        // The median of an even count is the mean of the two middle rows.
        StatisticsCase{"EvenCount", {4, 1, 3, 2}, 1, 4, 2.5, 2.5, 4, {{1, 1, 1}, {2, 4, 3}}},
        // Nearest rank: row ceil(0.95 * 20) = 19, where interpolation would give 19.05 and the
        // largest row 20.
        StatisticsCase{"TwentyRows",
                       {20, 3, 17, 9, 1, 12, 5, 19, 14, 7, 2, 16, 11, 4, 18, 10, 6, 13, 8, 15},
                       1,
                       20,
                       10.5,
                       10.5,
                       19,
                       {{1, 1, 1}, {2, 4, 3}, {5, 9, 5}, {10, 19, 10}, {20, 49, 1}}},
        StatisticsCase{"TwentyOneRows",
                       {20, 3, 17, 9, 1, 12, 5, 19, 14, 7, 2, 16, 11, 4, 18, 10, 6, 13, 8, 15, 21},
                       1,
                       21,
                       11,
                       11,
                       20,
                       {{1, 1, 1}, {2, 4, 3}, {5, 9, 5}, {10, 19, 10}, {20, 49, 2}}},
        // One huge line adds its own range and empty ones up to it; the others keep theirs.
        StatisticsCase{
            "HugeOutlier",
            {3, 3, 4, 4000000000u},
            3,
            4000000000u,
            1000000002.5,
            3.5,
            4000000000u,
            consecutive({{2, 3},         {5, 0},         {10, 0},         {20, 0},        {50, 0},       {100, 0},
                         {200, 0},       {500, 0},       {1000, 0},       {2000, 0},      {5000, 0},     {10000, 0},
                         {20000, 0},     {50000, 0},     {100000, 0},     {200000, 0},    {500000, 0},   {1000000, 0},
                         {2000000, 0},   {5000000, 0},   {10000000, 0},   {20000000, 0},  {50000000, 0}, {100000000, 0},
                         {200000000, 0}, {500000000, 0}, {1000000000, 0}, {2000000000, 1}},
                        kMax)},
        // Lengths on both sides of 65,536, where counting hands over to selection.
        StatisticsCase{"AroundSixtyFourKi",
                       {70000, 65535, 65536, 100000, 1},
                       1,
                       100000,
                       60214.4,
                       65536,
                       100000,
                       consecutive({{1, 1},
                                    {2, 0},
                                    {5, 0},
                                    {10, 0},
                                    {20, 0},
                                    {50, 0},
                                    {100, 0},
                                    {200, 0},
                                    {500, 0},
                                    {1000, 0},
                                    {2000, 0},
                                    {5000, 0},
                                    {10000, 0},
                                    {20000, 0},
                                    {50000, 3},
                                    {100000, 1}},
                                   199999)},
        StatisticsCase{"EmptyLines", {0, 5, 0}, 0, 5, 5.0 / 3, 0, 5, {{0, 0, 2}, {1, 1, 0}, {2, 4, 0}, {5, 9, 1}}},
        StatisticsCase{"NoRows", {}, 0, 0, 0, 0, 0, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// Against a reference that sorts: many sizes of both parities, lengths mostly short with some past
// 65,536 and some near the largest, in shuffled order.
TEST(StatisticsReference, AgreesWithSortedLengths) {
    // A fixed seed makes every run draw the same lengths, so a failure can be reproduced.
    std::mt19937 random(14);
    // Returns a value in [0, bound) by taking the remainder.
    const auto below = [&](std::uint32_t bound) { return static_cast<std::uint32_t>(random() % bound); };
    // Both parities of each size reach both branches of the median. A row count of 1 makes the
    // percentile row the only row.
    constexpr std::size_t kRowCounts[] = {1, 2, 3, 19, 20, 21, 99, 100, 101, 1000, 4097};
    for (const std::size_t rows : kRowCounts) {
        std::vector<std::uint32_t> lengths(rows);
        for (std::uint32_t& length : lengths) {
            const std::uint32_t pick = below(20);
            // 16 of every 20 draws fall below 200, 3 fall in 60000–79999 across 65,536, and 1
            // falls within two of the largest value.
            length = pick < 16 ? below(200) : pick < 19 ? 60000 + below(20000) : kMax - below(3);
        }
        std::vector<std::uint32_t> sorted = lengths;
        std::sort(sorted.begin(), sorted.end());
        const LengthStatistics s = LengthStatistics::of(lengths);
        SCOPED_TRACE(rows);
        EXPECT_EQ(s.shortest, sorted.front());
        EXPECT_EQ(s.longest, sorted.back());
        // Summing in long double avoids 32-bit overflow. With 4097 lengths near 4.29e9, the total
        // passes 1.7e13.
        long double sum = 0;
        for (const std::uint32_t length : sorted)
            sum += length;
        EXPECT_DOUBLE_EQ(s.mean, static_cast<double>(sum / rows));
        // One middle value is converted to double before the add, so two lengths near the largest
        // cannot wrap around as 32-bit integers.
        const double median = rows % 2 ? sorted[rows / 2] : (double(sorted[rows / 2 - 1]) + sorted[rows / 2]) / 2;
        EXPECT_DOUBLE_EQ(s.median, median);
        // Nearest rank takes the value at index ceil(0.95 n) - 1. For 21 rows that is ceil(19.95)
        // - 1 = 19, the twentieth value. For 1 row it is index 0.
        EXPECT_EQ(s.percentile95, sorted[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(rows))) - 1]);
        // Every row in exactly one range, the ranges without gaps from the shortest to the longest.
        ASSERT_FALSE(s.histogram.empty());
        // The outer ranges may reach past the data but must cover the shortest and longest rows.
        EXPECT_LE(s.histogram.front().shortest, sorted.front());
        EXPECT_GE(s.histogram.back().longest, sorted.back());
        for (std::size_t i = 0; i < s.histogram.size(); ++i) {
            const Range& range = s.histogram[i];
            if (i > 0) {
                // Each range must start just after the one before ends, so no length falls into a
                // gap.
                EXPECT_EQ(range.shortest, s.histogram[i - 1].longest + 1);
            }
            // The count is made by scanning the sorted lengths directly, so it does not rely on
            // the histogram's own bucket arithmetic.
            const auto inRange = std::count_if(sorted.begin(), sorted.end(), [&](std::uint32_t length) {
                return length >= range.shortest && length <= range.longest;
            });
            // The range start is streamed so that a failure shows which range miscounted.
            EXPECT_EQ(range.rows, static_cast<std::uint64_t>(inRange)) << range.shortest;
        }
    }
}

} // namespace
