/*
 * Gives tests reference answers for text with no code from the program: strict UTF-8 decoding,
 * Windows-1252 through iconv as the fallback for a line that is not UTF-8, ICU case folding,
 * UTF-16 to UTF-8, and UTF-16 file bytes to UTF-8. contains joins them, decoding the line, folding
 * both sides unless case must match, and searching.
 */
#include "support/ReferenceText.h"

#include <iconv.h>
#include <stdexcept>
#include <unicode/uchar.h>
#include <vector>

namespace ReferenceText {

// Any malformed sequence gives nullopt rather than a replacement, which lets lineText tell UTF-8
// from other bytes.
std::optional<std::u16string> fromUtf8(std::string_view bytes) {
    std::u16string out;
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const auto in = [](unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; };
    while (i < bytes.size()) {
        const unsigned char b0 = at(i);
        char32_t cp = 0;
        std::size_t n = 0;
        const std::size_t left = bytes.size() - i;
        if (b0 <= 0x7F) {
            cp = b0;
            n = 1;
        } else if (in(b0, 0xC2, 0xDF) && left >= 2 && in(at(i + 1), 0x80, 0xBF)) {
            cp = (b0 & 0x1Fu) << 6 | (at(i + 1) & 0x3Fu);
            n = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF && left >= 3) {
            // Narrowed second-byte ranges refuse overlong forms after E0 and surrogates after ED,
            // so ED A0 80, which would be U+D800, fails.
            const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
            const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
            if (!in(at(i + 1), lo, hi) || !in(at(i + 2), 0x80, 0xBF)) return std::nullopt;
            cp = (b0 & 0x0Fu) << 12 | (at(i + 1) & 0x3Fu) << 6 | (at(i + 2) & 0x3Fu);
            n = 3;
        } else if (b0 >= 0xF0 && b0 <= 0xF4 && left >= 4) {
            // F0 needs a second byte of 90 or more to avoid overlong forms, and F4 at most 8F,
            // capping code points at U+10FFFF.
            const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
            const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
            if (!in(at(i + 1), lo, hi) || !in(at(i + 2), 0x80, 0xBF) || !in(at(i + 3), 0x80, 0xBF)) return std::nullopt;
            cp = (b0 & 0x07u) << 18 | (at(i + 1) & 0x3Fu) << 12 | (at(i + 2) & 0x3Fu) << 6 | (at(i + 3) & 0x3Fu);
            n = 4;
        } else {
            return std::nullopt;
        }
        // Above 0xFFFF a surrogate pair is written: U+1F600 less 0x10000 is 0xF600, giving D83D
        // then DE00.
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += n;
    }
    return out;
}

// Throws when iconv lacks CP1252; bytes go through one at a time, so a byte iconv cannot map keeps
// its own value instead of stopping the conversion.
std::u16string fromWindows1252(std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP1252 in iconv");
    std::u16string out;
    for (const char byte : bytes) {
        char one = byte;
        char16_t ch = 0;
        char* inAt = &one;
        std::size_t inLeft = 1;
        auto* outAt = reinterpret_cast<char*>(&ch);
        std::size_t outLeft = sizeof ch;
        if (iconv(cd, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1))
            ch = static_cast<unsigned char>(byte); // unassigned: the C1 control
        out.push_back(ch);
    }
    iconv_close(cd);
    return out;
}

// Valid UTF-8 is read as such and any other bytes as Windows-1252, so every line gives some text.
std::u16string lineText(std::string_view bytes) {
    if (auto text = fromUtf8(bytes)) return *text;
    return fromWindows1252(bytes);
}

std::u16string folded(const std::u16string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate is joined with its low partner into one code point before folding; an
        // unpaired one is folded as it stands.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        const auto to = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
        if (to >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((to - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((to - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(to));
        }
    }
    return out;
}

std::string toUtf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size()) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        // Each code point becomes one to four bytes by range, so U+20AC gives E2 82 AC.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// An odd last byte is dropped and later stands as one U+FFFD, and each surrogate without its
// partner also becomes U+FFFD before the text is turned into UTF-8.
std::string utf8OfUtf16(std::string_view bytes, bool bigEndian) {
    std::vector<char16_t> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // Bytes 41 00 give U+0041 little-endian and U+4100 big-endian.
        units.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    std::u16string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            text += unit;
            text += units[++i];
        } else {
            text += high || low ? u'\uFFFD' : unit;
        }
    }
    if (bytes.size() % 2 != 0) text += u'\uFFFD';
    return toUtf8(text);
}

// The needle is dereferenced without a check, so it must be valid UTF-8; when matchCase is false
// both sides are folded before the search.
bool contains(std::string_view line, std::string_view text, bool matchCase) {
    std::u16string haystack = lineText(line);
    std::u16string needle = *fromUtf8(text);
    if (!matchCase) {
        haystack = folded(haystack);
        needle = folded(needle);
    }
    return haystack.find(needle) != std::u16string::npos;
}

} // namespace ReferenceText
