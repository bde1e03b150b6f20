#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Finds a typed text among the characters of a line, each line decoded as LineText decodes it
// (UTF-8, or the fallback code page), with case matched or both sides folded by Unicode simple case
// folding. It decodes every line it is asked about into one buffer used again, so it suits lines
// whose bytes alone cannot tell: text beyond ASCII, a fallback of several bytes a character.
class LineTextSearch {
public:
    // `text` not empty.
    LineTextSearch(const QString& text, bool matchCase);

    // True when the line holds the text. `plain` tells a line of ASCII bytes only.
    bool contains(std::string_view line, bool plain);

    LineTextSearch(const LineTextSearch&) = delete;
    LineTextSearch& operator=(const LineTextSearch&) = delete;

private:
    void chooseAnchor();
    bool containsAnchored(std::string_view line) const;
    bool matchesAround(const unsigned char* begin, const unsigned char* end, const unsigned char* anchor,
                       const unsigned char* after) const;
    void decode(std::string_view line, bool plain);
    bool containsDecoded() const;

    std::u16string needle_; // folded unless case is matched
    bool matchCase_;
    bool needsWide_; // no line of ASCII bytes holds the text
    // How far the search may move on when the character under the needle's last place has this low
    // byte: the nearest place from the end where a character with that low byte stands.
    std::array<std::uint16_t, 256> shift_{};
    // Where the anchor stands in the text, and the UTF-8 bytes of each character that matches it
    // (none when every character of the text lies beyond the basic plane).
    std::size_t anchorAt_ = 0;
    std::vector<std::string> anchorForms_;
    std::u16string line_;
};
