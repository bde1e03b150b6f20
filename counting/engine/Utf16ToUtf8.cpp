/*
 * Converts UTF-16 bytes to UTF-8 in pieces. convert pairs bytes into 16-bit units in the chosen
 * order, joins surrogate pairs and encodes each code point with put. A trailing odd byte and an
 * unpaired high surrogate are carried in odd_ and high_ between calls, so parts may be cut
 * anywhere. finish must come last: it turns whatever still waits into U+FFFD.
 */
#include "counting/engine/Utf16ToUtf8.h"

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

// Only the first two bytes are looked at; a shorter view, or any other pair, gives nothing.
std::optional<Utf16ToUtf8::Order> Utf16ToUtf8::markedOrder(std::string_view start) {
    if (start.starts_with("\xFF\xFE")) return Order::LittleEndian;
    if (start.starts_with("\xFE\xFF")) return Order::BigEndian;
    return std::nullopt;
}

char* Utf16ToUtf8::put(char32_t ch, char* out) const {
    if (ch < 0x80) {
        *out++ = static_cast<char>(ch);
    } else if (ch < 0x800) {
        *out++ = static_cast<char>(0xC0 | (ch >> 6));
        *out++ = static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (ch >> 12));
        *out++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (ch >> 18));
        *out++ = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

char* Utf16ToUtf8::convert(const char* begin, const char* end, char* out) {
    const auto* at = reinterpret_cast<const unsigned char*>(begin);
    const auto* stop = reinterpret_cast<const unsigned char*>(end);
    while (at < stop) {
        unsigned first = 0;
        // A byte left over from the previous part becomes the first byte of this unit, so a unit
        // split across two parts still decodes as one.
        if (odd_ >= 0) {
            first = static_cast<unsigned>(odd_);
            odd_ = -1;
        } else {
            first = *at++;
            // A lone last byte waits for the next part. For example, 5 bytes give two units and
            // carry one byte.
            if (at == stop) {
                odd_ = static_cast<int>(first);
                break;
            }
        }
        const unsigned second = *at++;
        const auto unit =
            static_cast<char16_t>(order_ == Order::LittleEndian ? first | second << 8 : first << 8 | second);
        const bool isHigh = unit >= 0xD800 && unit <= 0xDBFF;
        const bool isLow = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high_ != 0) {
            if (isLow) {
                // Worked example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
                // which put writes as four bytes.
                out = put(0x10000 + ((high_ - 0xD800u) << 10) + (unit - 0xDC00u), out);
                high_ = 0;
                continue;
            }
            // A high surrogate followed by anything but a low one becomes U+FFFD, and the current
            // unit is still handled below.
            out = put(kReplacement, out);
            high_ = 0;
        }
        if (isHigh)
            high_ = unit;
        else
            out = put(isLow ? kReplacement : unit, out);
    }
    return out;
}

char* Utf16ToUtf8::finish(char* out) {
    // The pending high surrogate came before the odd byte in the stream, so its replacement is
    // written first.
    if (high_ != 0) out = put(kReplacement, out);
    if (odd_ >= 0) out = put(kReplacement, out);
    high_ = 0;
    odd_ = -1;
    return out;
}
