#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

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
    void decode(std::string_view line, bool plain);

    std::u16string needle_; // folded unless case is matched
    bool matchCase_;
    bool needsWide_; // no line of ASCII bytes holds the text
    std::boyer_moore_horspool_searcher<std::u16string::const_iterator> searcher_;
    std::u16string line_;
};
