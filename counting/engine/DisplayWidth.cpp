#include "counting/engine/DisplayWidth.h"

#include "platform/LineText.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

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

std::uint32_t saturated(std::uint64_t columns) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(columns, std::numeric_limits<std::uint32_t>::max()));
}

// Plain ASCII from `at`: one column a byte, a TAB to its stop. Returns where it stopped (the end,
// or the first byte past ASCII).
const char* asciiRun(const char* at, const char* end, std::uint64_t& column, unsigned tabWidth) {
    while (at < end) {
        const auto* tab = static_cast<const char*>(std::memchr(at, '\t', static_cast<std::size_t>(end - at)));
        const char* stop = tab ? tab : end;
        for (const char* p = at; p < stop; ++p)
            if (static_cast<unsigned char>(*p) >= 0x80) {
                column += static_cast<std::uint64_t>(p - at);
                return p;
            }
        column += static_cast<std::uint64_t>(stop - at);
        if (!tab) return end;
        column = (column / tabWidth + 1) * tabWidth;
        at = tab + 1;
    }
    return end;
}

std::uint32_t utf8Columns(std::string_view line, unsigned tabWidth) {
    const auto& basic = basicPlane();
    const char* at = line.data();
    const char* end = at + line.size();
    std::uint64_t column = 0;
    while ((at = asciiRun(at, end, column, tabWidth)) < end) {
        // Valid UTF-8 (checked before): one character, then back to the ASCII walk.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(at);
        std::int32_t i = 0;
        UChar32 c = 0;
        U8_NEXT_UNSAFE(bytes, i, c);
        at += i;
        column += c < 0x10000 ? basic[static_cast<std::size_t>(c)] : lookUp(static_cast<char32_t>(c));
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

std::uint32_t columns(std::string_view line, unsigned tabWidth) {
    return LineText::isUtf8(line) ? utf8Columns(line, tabWidth) : fallbackColumns(line, tabWidth);
}

} // namespace DisplayWidth
