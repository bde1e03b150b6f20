#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

// One row of the results file: the count in decimal, TAB, the line's bytes unchanged, CR LF.
namespace SavedRow {

// The most bytes a row adds to its line: ten digits, TAB, CR LF.
inline constexpr std::size_t kFraming = 13;

// Hands the row to put(bytes, size) in three pieces, in order. Inline: a save calls it for every
// row, and a caller that copies into a buffer gets three small copies, no call.
template <typename Put> inline void write(std::string_view line, std::uint32_t count, Put&& put) {
    char head[11];
    char* end = std::to_chars(head, head + 10, count).ptr;
    *end++ = '\t';
    put(head, static_cast<std::size_t>(end - head));
    put(line.data(), line.size());
    put("\r\n", std::size_t{2});
}

} // namespace SavedRow
