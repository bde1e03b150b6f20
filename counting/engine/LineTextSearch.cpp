#include "counting/engine/LineTextSearch.h"

#include "platform/CaseFolding.h"
#include "platform/LineText.h"

#include <algorithm>

namespace {

std::u16string needleOf(const QString& text, bool matchCase) {
    std::u16string needle(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    if (!matchCase) CaseFolding::foldInPlace(needle.data(), needle.size());
    return needle;
}

// A line of ASCII bytes holds only ASCII characters, in UTF-8 and in every fallback page; folded,
// they stay ASCII, except that the Kelvin sign and the long s fold into it.
bool needsWide(const std::u16string& needle) {
    return std::any_of(needle.begin(), needle.end(), [](char16_t ch) { return ch >= 0x80; });
}

// Valid UTF-8 to UTF-16, appended to `out`.
void appendUtf8(std::string_view bytes, std::u16string& out) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = at + bytes.size();
    while (at < end) {
        const unsigned char lead = *at;
        if (lead < 0x80) {
            out.push_back(lead);
            ++at;
        } else if (lead < 0xE0) {
            out.push_back(static_cast<char16_t>((lead & 0x1F) << 6 | (at[1] & 0x3F)));
            at += 2;
        } else if (lead < 0xF0) {
            out.push_back(static_cast<char16_t>((lead & 0x0F) << 12 | (at[1] & 0x3F) << 6 | (at[2] & 0x3F)));
            at += 3;
        } else {
            const char32_t ch = (lead & 0x07u) << 18 | (at[1] & 0x3Fu) << 12 | (at[2] & 0x3Fu) << 6 | (at[3] & 0x3Fu);
            out.push_back(static_cast<char16_t>(0xD7C0 + (ch >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (ch & 0x3FF)));
            at += 4;
        }
    }
}

} // namespace

LineTextSearch::LineTextSearch(const QString& text, bool matchCase)
    : needle_(needleOf(text, matchCase)), matchCase_(matchCase), needsWide_(needsWide(needle_)),
      searcher_(needle_.begin(), needle_.end()) {}

void LineTextSearch::decode(std::string_view line, bool plain) {
    line_.clear();
    if (plain || LineText::isUtf8(line)) {
        appendUtf8(line, line_);
    } else {
        const QString text = LineText::decodeFallback(line);
        line_.assign(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    }
    if (!matchCase_) CaseFolding::foldInPlace(line_.data(), line_.size());
}

bool LineTextSearch::contains(std::string_view line, bool plain) {
    if (plain && needsWide_) return false;
    decode(line, plain);
    return std::search(line_.cbegin(), line_.cend(), searcher_) != line_.cend();
}
