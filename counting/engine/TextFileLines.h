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

// forEachLineIn, calling visit(line, ascii) where the line's first `ascii` bytes are below 0x80
// (all of them in a line of plain ASCII), which the search for line ends finds out on the way.
template <typename Visit> inline void forEachMarkedLineIn(const char* begin, const char* end, Visit&& visit) {
    const char* lineBegin = begin;
    const auto visitTo = [&](const char* stop, const char* high) {
        const auto size = static_cast<std::size_t>(stop - lineBegin);
        visit(std::string_view(lineBegin, size), high ? static_cast<std::size_t>(high - lineBegin) : size);
    };
    const char* high = LineFeeds::eachMarked(begin, end, [&](const char* feed, const char* lineHigh) {
        visitTo((feed > lineBegin && feed[-1] == '\r') ? feed - 1 : feed, lineHigh);
        lineBegin = feed + 1;
    });
    if (lineBegin < end) visitTo(end, high);
}
