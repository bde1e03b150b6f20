#include "counting/engine/LineFilter.h"

#include "counting/engine/NeedleSearch.h"
#include "counting/engine/RowAppender.h"
#include "counting/engine/TextFileLines.h"

#include <cstring>

LineFilter::LineFilter(Keep keep, QByteArray text, bool matchCase)
    : keep_(keep), text_(std::move(text)), matchCase_(matchCase) {
    // An empty text is found in every line; a line feed in none, since lines never hold one.
    if (keep_ != Keep::All && keep_ != Keep::None && (text_.isEmpty() || text_.contains('\n'))) {
        const bool found = text_.isEmpty();
        keep_ = (keep_ == Keep::Containing) == found ? Keep::All : Keep::None;
    }
}

void LineFilter::run(const char* begin, const char* end, RowAppender& rows) const {
    switch (keep_) {
    case Keep::None:
        return;
    case Keep::All:
        rows.addNonEmptyLines(begin, end);
        return;
    default:
        break;
    }
    NeedleSearch search(begin, end, text_, matchCase_);
    runSearch(begin, end, search, rows);
}

// Searches the whole buffer for the next match rather than each line for one: the lines between
// two matches are passed over (or kept whole) without being searched.
void LineFilter::runSearch(const char* begin, const char* end, NeedleSearch& search, RowAppender& rows) const {
    const bool keepContaining = keep_ == Keep::Containing;
    const char* at = begin;
    while (at < end) {
        const char* hit = search.find(at);
        if (!hit) {
            if (!keepContaining) rows.addNonEmptyLines(at, end);
            return;
        }
        const auto* before = static_cast<const char*>(memrchr(at, '\n', static_cast<std::size_t>(hit - at)));
        const char* lineBegin = before ? before + 1 : at;
        if (!keepContaining) rows.addNonEmptyLines(at, lineBegin);
        const auto* feed = static_cast<const char*>(std::memchr(hit, '\n', static_cast<std::size_t>(end - hit)));
        const char* lineEnd = !feed ? end : (feed > lineBegin && feed[-1] == '\r') ? feed - 1 : feed;
        // A text ending in CR can match the CR of a line's CR LF, which is no part of the line.
        const bool contains = hit + text_.size() <= lineEnd;
        if (contains == keepContaining && lineEnd > lineBegin)
            rows.add(std::string_view(lineBegin, static_cast<std::size_t>(lineEnd - lineBegin)));
        at = feed ? feed + 1 : end;
    }
}
