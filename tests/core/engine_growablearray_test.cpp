#include "counting/engine/GrowableArray.h"
#include "platform/system/PageBlocks.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The array against a plain vector through growth that crosses from the heap into pages of its
// own, moves within pages, and starts straight in pages; values must survive every move.
TEST(GrowableArray, KeepsItsValuesWhereverItGrows) {
    constexpr std::size_t kPaged = PageBlocks::kFrom / sizeof(std::uint32_t);
    struct Case {
        const char* name;
        std::vector<std::size_t> reserves; // before each batch of appends
        std::size_t appends;               // values appended after each reserve
    };
    const Case cases[] = {
        {"OneAtATimeIntoPages", {0}, 3 * kPaged},
        {"HeapThenPages", {100, kPaged + 1, 5 * kPaged}, kPaged / 2 + 3},
        {"StraightIntoPages", {2 * kPaged}, 10},
        {"PagesThatMustMove", {kPaged, 40 * kPaged}, kPaged},
    };
    for (const Case& c : cases) {
        GrowableArray<std::uint32_t> array;
        std::vector<std::uint32_t> expected;
        for (std::size_t wanted : c.reserves) {
            array.reserve(wanted);
            for (std::size_t i = 0; i < c.appends; ++i) {
                const auto value = static_cast<std::uint32_t>(expected.size() * 2654435761u);
                array.push_back(value);
                expected.push_back(value);
            }
            ASSERT_EQ(std::vector<std::uint32_t>(array.begin(), array.end()), expected) << c.name;
        }
        const GrowableArray<std::uint32_t> copy = array;
        EXPECT_EQ(std::vector<std::uint32_t>(copy.begin(), copy.end()), expected) << c.name;
        array.erase(1);
        expected.erase(expected.begin() + 1);
        EXPECT_EQ(std::vector<std::uint32_t>(array.begin(), array.end()), expected) << c.name;
    }
}

} // namespace
