/*
 * Maps single bytes to characters and back for a one-byte code page. Bytes below 0x80 and from
 * 0xA0 up stand for the character of the same value, while 0x80..0x9F go through a 32-entry table.
 * fromUnicode searches that table in reverse for characters outside those ranges. decode and
 * encode apply the two mappings one unit at a time. foldTable builds its byte-to-byte lower-case
 * map once, on first use.
 */
#include "platform/system/CodePage.h"

namespace {

// 0x80..0x9F; the five bytes Windows-1252 leaves unassigned map to the C1 control of the same value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::array<std::uint8_t, 256> makeFoldTable() {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = static_cast<std::uint8_t>(b);
    for (std::size_t b = 'A'; b <= 'Z'; ++b)
        table[b] = static_cast<std::uint8_t>(b + 0x20);
    // The range stops at 0xDE, and 0xD7 (the multiplication sign) is not a letter, so it keeps its
    // value instead of becoming 0xF7.
    for (std::size_t b = 0xC0; b <= 0xDE; ++b)
        if (b != 0xD7) table[b] = static_cast<std::uint8_t>(b + 0x20);
    table[0x8A] = 0x9A; // S caron
    table[0x8C] = 0x9C; // OE
    table[0x8E] = 0x9E; // Z caron
    // The small form of 0x9F breaks the +0x20 pattern: it lies at 0xFF.
    table[0x9F] = 0xFF; // Y diaeresis
    return table;
}

} // namespace

namespace CodePage {

char16_t toUnicode(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

std::uint8_t fromUnicode(char16_t ch) {
    // Characters 0x80..0x9F are only returned when the table holds them. U+0081 sits at index 1
    // and gives 0x81, while U+0080 is absent (index 0 holds U+20AC) and gives "?".
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<std::uint8_t>(ch);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == ch) return static_cast<std::uint8_t>(0x80 + i);
    return '?';
}

QString decode(std::string_view bytes) {
    // Every byte maps to exactly one basic-plane character, so the string is sized to the byte
    // count and written straight into its buffer.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes)
        *out++ = toUnicode(static_cast<std::uint8_t>(byte));
    return text;
}

QByteArray encode(QStringView text) {
    // Each UTF-16 unit becomes one byte, so a character beyond the basic plane turns into two "?"
    // bytes, one for each surrogate.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (QChar ch : text)
        *out++ = static_cast<char>(fromUnicode(ch.unicode()));
    return bytes;
}

const std::array<std::uint8_t, 256>& foldTable() {
    static const std::array<std::uint8_t, 256> table = makeFoldTable();
    return table;
}

} // namespace CodePage
