#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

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

// Appends the row to the first `used` bytes of `buffer` with one test a row: a full buffer is
// emptied by flush() (which sets `used` back to 0) first, and a row larger than the whole buffer
// goes to put(bytes, size) in its pieces.
template <typename Flush, typename Put>
inline void append(std::vector<char>& buffer, std::size_t& used, std::string_view line, std::uint32_t count,
                   Flush&& flush, Put&& put) {
    if (used + line.size() + kFraming > buffer.size()) {
        flush();
        if (line.size() + kFraming > buffer.size()) {
            write(line, count, put);
            return;
        }
    }
    // The digits straight into the buffer, the framing inline: only the line needs a copy call.
    char* at = std::to_chars(buffer.data() + used, buffer.data() + used + 10, count).ptr;
    *at++ = '\t';
    std::memcpy(at, line.data(), line.size());
    at += line.size();
    *at++ = '\r';
    *at++ = '\n';
    used = static_cast<std::size_t>(at - buffer.data());
}

} // namespace SavedRow
