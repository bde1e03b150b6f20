#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Turns the bytes of a UTF-16 file into UTF-8, part by part: a file that opens with a UTF-16
// byte-order mark (what Windows editors write as "Unicode") is read as the UTF-8 lines it holds,
// so that it splits, counts, shows and saves as any other file. A surrogate without its pair, and
// an odd byte at the end, become U+FFFD.
class Utf16ToUtf8 {
public:
    enum class Order { LittleEndian, BigEndian };

    // The byte order the file's first bytes announce, or nothing for a file without the mark.
    static std::optional<Order> markedOrder(std::string_view start);

    explicit Utf16ToUtf8(Order order) : order_(order) {}

    // The most UTF-8 bytes `bytes` more bytes of UTF-16 can give, a carried unit included.
    static std::size_t mostOut(std::size_t bytes) { return bytes / 2 * 3 + 8; }

    // Writes the UTF-8 of [begin, end) to `out`, which has room for mostOut(end - begin); returns
    // the end of what it wrote. What a part cuts off waits for the next one.
    char* convert(const char* begin, const char* end, char* out);

    // The end of the file: what still waits, to `out` (room for 8 bytes).
    char* finish(char* out);

private:
    char* put(char32_t ch, char* out) const;

    Order order_;
    int odd_ = -1;      // a byte waiting for its pair, or -1
    char16_t high_ = 0; // a high surrogate waiting for its low one, or 0
};
