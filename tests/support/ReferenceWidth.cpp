#include "support/ReferenceWidth.h"

#include "support/ReferenceText.h"

namespace ReferenceWidth {

const std::vector<Range>& noColumn() {
    static const std::vector<Range> ranges = {
        {0x0300, 0x036F},   // combining diacritical marks
        {0x00AD, 0x00AD},   // soft hyphen, a format character
        {0x200B, 0x200F},   // zero width space, ZWNJ, ZWJ, the direction marks
        {0x20D0, 0x20F0},   // combining marks for symbols, the enclosing keycap among them
        {0xFE00, 0xFE0F},   // variation selectors
        {0xFEFF, 0xFEFF},   // zero width no-break space, the byte-order mark
        {0xE0100, 0xE01EF}, // variation selectors supplement
    };
    return ranges;
}

const std::vector<Range>& twoColumns() {
    static const std::vector<Range> ranges = {
        {0x1100, 0x115E},   // Hangul leading consonants (the filler after them is default-ignorable)
        {0x3000, 0x3029},   // ideographic space, punctuation and marks (not the tone marks after them)
        {0x3041, 0x3096},   // Hiragana
        {0x30A1, 0x30FA},   // Katakana
        {0x4E00, 0x9FFF},   // CJK unified ideographs
        {0xAC00, 0xD7A3},   // Hangul syllables
        {0xFF01, 0xFF60},   // fullwidth forms
        {0x1F3FB, 0x1F3FF}, // skin tone modifiers
        {0x1F466, 0x1F469}, // boy, girl, man, woman
        {0x1F44D, 0x1F44D}, // thumbs up
        {0x1F600, 0x1F64F}, // emoticons
        {0x20000, 0x2A6DF}, // CJK unified ideographs, extension B
    };
    return ranges;
}

namespace {
bool within(char32_t c, const std::vector<Range>& ranges) {
    for (const Range& range : ranges)
        if (c >= range.first && c <= range.last) return true;
    return false;
}
} // namespace

unsigned of(char32_t c) {
    if (within(c, twoColumns())) return 2;
    if (within(c, noColumn())) return 0;
    return 1;
}

std::uint64_t columns(const std::string& line, unsigned tabWidth) {
    const bool utf8 = ReferenceText::fromUtf8(line).has_value();
    const std::u16string text = ReferenceText::lineText(line);
    std::uint64_t column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c == u'\t')
            column = (column / tabWidth + 1) * tabWidth;
        else
            column += utf8 ? of(c) : 1;
    }
    return column;
}

} // namespace ReferenceWidth
