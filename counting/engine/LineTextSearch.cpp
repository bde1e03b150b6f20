#include "counting/engine/LineTextSearch.h"

#include "platform/system/CaseFolding.h"
#include "platform/system/LineText.h"

#include <QChar>
#include <algorithm>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// One character of valid UTF-8 at `at`, as the one or two code units it takes, folded unless case
// is matched; returns the units' count.
int unitsAt(const unsigned char* at, bool matchCase, char16_t (&units)[2]) {
    const unsigned char lead = *at;
    char32_t ch;
    if (lead < 0x80)
        ch = lead;
    else if (lead < 0xE0)
        ch = (lead & 0x1Fu) << 6 | (at[1] & 0x3Fu);
    else if (lead < 0xF0)
        ch = (lead & 0x0Fu) << 12 | (at[1] & 0x3Fu) << 6 | (at[2] & 0x3Fu);
    else
        ch = (lead & 0x07u) << 18 | (at[1] & 0x3Fu) << 12 | (at[2] & 0x3Fu) << 6 | (at[3] & 0x3Fu);
    if (ch < 0x10000) {
        units[0] = static_cast<char16_t>(ch);
        if (!matchCase) units[0] = CaseFolding::fold(units[0]);
        return 1;
    }
    units[0] = static_cast<char16_t>(0xD7C0 + (ch >> 10));
    units[1] = static_cast<char16_t>(0xDC00 | (ch & 0x3FF));
    if (!matchCase) CaseFolding::foldInPlace(units, 2);
    return 2;
}

int sequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The first place of `form` in [at, end), or null. For a form of several bytes, sixteen places at
// a time are tried by their first and last bytes together, which a run of Cyrillic or CJK text,
// where lead bytes repeat, rarely passes: memmem finds those bytes' pairs about three times slower.
const unsigned char* findForm(const unsigned char* at, const unsigned char* end, const std::string& form) {
    const std::size_t size = form.size();
    if (size == 1)
        return static_cast<const unsigned char*>(std::memchr(at, form[0], static_cast<std::size_t>(end - at)));
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(form[0]);
    const __m128i last = _mm_set1_epi8(form[size - 1]);
    for (; end - at >= static_cast<std::ptrdiff_t>(16 + size - 1); at += 16) {
        const __m128i firsts = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), first);
        const __m128i lasts = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + size - 1)), last);
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firsts, lasts))); mask != 0;
             mask &= mask - 1) {
            const unsigned char* place = at + __builtin_ctz(mask);
            if (std::memcmp(place + 1, form.data() + 1, size - 2) == 0) return place;
        }
    }
#endif
    if (end - at < static_cast<std::ptrdiff_t>(size)) return nullptr;
    return static_cast<const unsigned char*>(memmem(at, static_cast<std::size_t>(end - at), form.data(), size));
}

std::string utf8Of(char16_t ch) {
    const QString text(QChar{ch});
    return text.toUtf8().toStdString();
}

} // namespace

LineTextSearch::LineTextSearch(const QString& text, bool matchCase)
    : needle_(needleOf(text, matchCase)), matchCase_(matchCase), needsWide_(needsWide(needle_)) {
    const std::size_t last = needle_.size() - 1;
    const auto most = static_cast<std::uint16_t>(std::min<std::size_t>(needle_.size(), 0xFFFF));
    shift_.fill(most);
    for (std::size_t at = 0; at < last; ++at) {
        std::uint16_t& shift = shift_[needle_[at] & 0xFF];
        shift = static_cast<std::uint16_t>(std::min<std::size_t>(shift, last - at));
    }
    chooseAnchor();
}

// The anchor is the character of the text whose forms in a line are looked for as bytes: the one
// with the longest UTF-8 bytes (rarer in most text), then the fewest forms.
void LineTextSearch::chooseAnchor() {
    std::size_t bestBytes = 0;
    for (std::size_t at = 0; at < needle_.size(); ++at) {
        const char16_t ch = needle_[at];
        if (QChar::isSurrogate(ch)) continue;
        const std::vector<char16_t> variants = matchCase_ ? std::vector<char16_t>{ch} : CaseFolding::variantsOf(ch);
        const std::size_t bytes = utf8Of(ch).size();
        if (variants.empty() || bytes < bestBytes || (bytes == bestBytes && variants.size() >= anchorForms_.size()))
            continue;
        bestBytes = bytes;
        anchorAt_ = at;
        anchorForms_.clear();
        for (const char16_t variant : variants)
            anchorForms_.push_back(utf8Of(variant));
    }
}

bool LineTextSearch::contains(std::string_view line, bool plain) {
    if (plain && needsWide_) return false;
    if (!anchorForms_.empty() && (plain || LineText::isUtf8(line))) return containsAnchored(line);
    decode(line, plain);
    return containsDecoded();
}

// In valid UTF-8 a character's bytes are found only where the character stands: each place a form
// of the anchor is found, the characters around it are decoded and compared with the rest of the
// text, and most lines are passed over at the speed of a byte search.
bool LineTextSearch::containsAnchored(std::string_view line) const {
    const auto* begin = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = begin + line.size();
    for (const std::string& form : anchorForms_) {
        const unsigned char* at = begin;
        while (at < end) {
            const unsigned char* found = findForm(at, end, form);
            if (!found) break;
            if (matchesAround(begin, end, found, found + form.size())) return true;
            at = found + 1;
        }
    }
    return false;
}

bool LineTextSearch::matchesAround(const unsigned char* begin, const unsigned char* end, const unsigned char* anchor,
                                   const unsigned char* after) const {
    char16_t units[2];
    // Backwards from the anchor, a character's units in reverse.
    std::size_t wanted = anchorAt_;
    const unsigned char* at = anchor;
    while (wanted > 0) {
        if (at == begin) return false;
        do
            --at;
        while (at > begin && (*at & 0xC0) == 0x80);
        const int count = unitsAt(at, matchCase_, units);
        for (int i = count - 1; i >= 0 && wanted > 0; --i)
            if (units[i] != needle_[--wanted]) return false;
    }
    // Forwards from the character after it.
    std::size_t next = anchorAt_ + 1;
    at = after;
    while (next < needle_.size()) {
        if (at == end) return false;
        const int count = unitsAt(at, matchCase_, units);
        for (int i = 0; i < count && next < needle_.size(); ++i)
            if (units[i] != needle_[next++]) return false;
        at += sequenceLength(*at);
    }
    return true;
}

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

bool LineTextSearch::containsDecoded() const {
    // Horspool's search, its table keyed by the low byte: characters that share one share the
    // smallest shift, which only makes some steps shorter.
    const std::size_t size = needle_.size();
    if (line_.size() < size) return false;
    const char16_t* text = line_.data();
    const char16_t* needle = needle_.data();
    const char16_t lastChar = needle[size - 1];
    for (std::size_t at = 0; at + size <= line_.size();) {
        const char16_t under = text[at + size - 1];
        if (under == lastChar && std::equal(needle, needle + size - 1, text + at)) return true;
        at += shift_[under & 0xFF];
    }
    return false;
}
