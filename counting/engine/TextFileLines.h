#pragma once

#include "counting/engine/LineFeeds.h"

#include <cstring>
#include <string_view>

// Calls visit(line) for every line in [begin, end), where `begin` starts a line and `end` is the
// end of the file or just past a line feed. A line ends at CR LF or at a lone LF; a lone CR stays
// in the line; a last line without a terminator is still a line.
template <typename Visit> inline void forEachLineIn(const char* begin, const char* end, Visit&& visit) {
    const char* lineBegin = begin;
    LineFeeds::each(begin, end, [&](const char* feed) {
        const char* stop = (feed > lineBegin && feed[-1] == '\r') ? feed - 1 : feed;
        visit(std::string_view(lineBegin, static_cast<std::size_t>(stop - lineBegin)));
        lineBegin = feed + 1;
    });
    if (lineBegin < end) visit(std::string_view(lineBegin, static_cast<std::size_t>(end - lineBegin)));
}

// forEachLineIn, calling visit(line, plain) where `plain` tells that every byte of the line is below
// 0x80, which the search for line ends finds out on the way.
template <typename Visit> inline void forEachMarkedLineIn(const char* begin, const char* end, Visit&& visit) {
    const char* lineBegin = begin;
    const bool wide = LineFeeds::eachMarked(begin, end, [&](const char* feed, bool wideLine) {
        const char* stop = (feed > lineBegin && feed[-1] == '\r') ? feed - 1 : feed;
        visit(std::string_view(lineBegin, static_cast<std::size_t>(stop - lineBegin)), !wideLine);
        lineBegin = feed + 1;
    });
    if (lineBegin < end) visit(std::string_view(lineBegin, static_cast<std::size_t>(end - lineBegin)), !wide);
}
