#include "counting/engine/DisplayWidth.h"

#include "platform/system/LineText.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <unicode/uchar.h>

namespace {

unsigned lookUp(char32_t c) {
    const auto point = static_cast<UChar32>(c);
    const auto category = static_cast<UCharCategory>(u_charType(point));
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR ||
        u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return 0;
    const auto width = static_cast<UEastAsianWidth>(u_getIntPropertyValue(point, UCHAR_EAST_ASIAN_WIDTH));
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

// The basic plane's widths, looked up once: a property lookup a character costs more than the
// walk over the line.
const std::array<std::uint8_t, 0x10000>& basicPlane() {
    static const auto table = [] {
        std::array<std::uint8_t, 0x10000> widths{};
        for (char32_t c = 0; c < 0x10000; ++c)
            widths[c] = static_cast<std::uint8_t>(lookUp(c));
        return widths;
    }();
    return table;
}

// The leads of two-byte sequences (U+0080 to U+07FF) whose 64 characters all take one column
// (Latin, Greek, Cyrillic, Armenian...): such a character is counted without being decoded and
// looked up.
const std::array<bool, 256>& oneColumnLeads() {
    static const auto table = [] {
        std::array<bool, 256> oneColumn{};
        for (unsigned lead = 0xC2; lead <= 0xDF; ++lead) {
            bool allOne = true;
            for (char32_t c = (lead & 0x1F) << 6, last = c + 0x3F; c <= last; ++c)
                allOne = allOne && basicPlane()[c] == 1;
            oneColumn[lead] = allOne;
        }
        return oneColumn;
    }();
    return table;
}

std::uint32_t saturated(std::uint64_t columns) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(columns, std::numeric_limits<std::uint32_t>::max()));
}

bool continues(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The columns of a line as UTF-8, decoded and checked in the one walk; nothing when it is not UTF-8
// (no overlong form, no surrogate, nothing past U+10FFFF, no sequence cut short).
std::optional<std::uint32_t> utf8Columns(std::string_view line, unsigned tabWidth) {
    const auto& basic = basicPlane();
    const auto& oneColumn = oneColumnLeads();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
    const auto* last = bytes + line.size();
    std::uint64_t column = 0;
    while (bytes < last) {
        const std::uint8_t lead = *bytes;
        if (lead < 0x80) {
            // Eight bytes at a time while they are ASCII and no TAB: most of a line, even between
            // characters of other scripts, is spaces, digits and punctuation. Tried where ASCII
            // starts, not after each character of another script.
            constexpr std::uint64_t kOnes = 0x0101010101010101;
            constexpr std::uint64_t kHighs = 0x8080808080808080;
            while (last - bytes >= 8) {
                std::uint64_t word;
                std::memcpy(&word, bytes, sizeof word);
                const std::uint64_t tabs = word ^ (kOnes * '\t');
                if (((tabs - kOnes) & ~tabs & kHighs) != 0 || (word & kHighs) != 0) break;
                column += 8;
                bytes += 8;
            }
            if (bytes == last) break;
            const std::uint8_t ascii = *bytes;
            if (ascii < 0x80) {
                column = ascii == '\t' ? (column / tabWidth + 1) * tabWidth : column + 1;
                ++bytes;
            }
            continue;
        }
        const std::ptrdiff_t left = last - bytes;
        char32_t c = 0;
        if (oneColumn[lead] && left >= 2 && continues(bytes[1])) {
            ++column;
            bytes += 2;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && continues(bytes[1])) {
            c = static_cast<char32_t>((lead & 0x1F) << 6 | (bytes[1] & 0x3F));
            bytes += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && left >= 3 && continues(bytes[1]) && continues(bytes[2]) &&
                   (lead != 0xE0 || bytes[1] >= 0xA0) && (lead != 0xED || bytes[1] < 0xA0)) {
            c = static_cast<char32_t>((lead & 0x0F) << 12 | (bytes[1] & 0x3F) << 6 | (bytes[2] & 0x3F));
            bytes += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4 && left >= 4 && continues(bytes[1]) && continues(bytes[2]) &&
                   continues(bytes[3]) && (lead != 0xF0 || bytes[1] >= 0x90) && (lead != 0xF4 || bytes[1] < 0x90)) {
            c = static_cast<char32_t>((lead & 0x07) << 18 | (bytes[1] & 0x3F) << 12 | (bytes[2] & 0x3F) << 6 |
                                      (bytes[3] & 0x3F));
            bytes += 4;
        } else {
            return std::nullopt;
        }
        column += c < 0x10000 ? basic[c] : lookUp(c);
    }
    return saturated(column);
}

std::uint32_t fallbackColumns(std::string_view line, unsigned tabWidth) {
    std::uint64_t column = 0;
    if (LineText::fallbackIsSingleByte()) {
        // One character a byte, and ASCII's TAB among them.
        const char* at = line.data();
        const char* end = at + line.size();
        while (at < end) {
            const auto* tab = static_cast<const char*>(std::memchr(at, '\t', static_cast<std::size_t>(end - at)));
            const char* stop = tab ? tab : end;
            column += static_cast<std::uint64_t>(stop - at);
            if (!tab) break;
            column = (column / tabWidth + 1) * tabWidth;
            at = tab + 1;
        }
        return saturated(column);
    }
    const QString text = LineText::decodeFallback(line);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\t')
            column = (column / tabWidth + 1) * tabWidth;
        else if (!text[i].isLowSurrogate() || i == 0 || !text[i - 1].isHighSurrogate())
            ++column; // a character outside the basic plane is one character, in two code units
    }
    return saturated(column);
}

} // namespace

namespace DisplayWidth {

unsigned of(char32_t c) {
    return c < 0x10000 ? basicPlane()[c] : lookUp(c);
}

std::uint32_t asciiColumns(std::string_view line, unsigned tabWidth) {
    std::uint64_t column = 0;
    const char* at = line.data();
    const char* end = at + line.size();
    for (;;) {
        const auto* tab = static_cast<const char*>(std::memchr(at, '\t', static_cast<std::size_t>(end - at)));
        column += static_cast<std::uint64_t>((tab ? tab : end) - at);
        if (!tab) return saturated(column);
        column = (column / tabWidth + 1) * tabWidth;
        at = tab + 1;
    }
}

std::uint32_t columns(std::string_view line, unsigned tabWidth) {
    if (const std::optional<std::uint32_t> columns = utf8Columns(line, tabWidth)) return *columns;
    return fallbackColumns(line, tabWidth);
}

} // namespace DisplayWidth
