#include "counting/LineFilter.h"

#include "counting/CaseBlindSearch.h"
#include "counting/RowAppender.h"
#include "counting/TextFileLines.h"

#include <cstring>

namespace {

class ExactSearch {
public:
    ExactSearch(const char* end, const QByteArray& needle) : end_(end), needle_(needle) {}
    const char* find(const char* from) const {
        return static_cast<const char*>(memmem(from, static_cast<std::size_t>(end_ - from), needle_.constData(),
                                               static_cast<std::size_t>(needle_.size())));
    }

private:
    const char* end_;
    const QByteArray& needle_;
};

void addNonEmpty(const char* begin, const char* end, RowAppender& rows) {
    forEachLineIn(begin, end, [&](std::string_view line) {
        if (!line.empty())
            rows.add(line);
    });
}

} // namespace

LineFilter::LineFilter(Keep keep, QByteArray text, bool matchCase)
    : keep_(keep), text_(std::move(text)), matchCase_(matchCase) {
    // An empty text is found in every line; a line feed in none, since lines never hold one.
    if (keep_ != Keep::All && keep_ != Keep::None && (text_.isEmpty() || text_.contains('\n'))) {
        const bool found = text_.isEmpty();
        keep_ = (keep_ == Keep::Containing) == found ? Keep::All : Keep::None;
    }
}

void LineFilter::run(const TextFileLines& lines, RowAppender& rows) const {
    switch (keep_) {
    case Keep::None:
        return;
    case Keep::All:
        addNonEmpty(lines.begin(), lines.end(), rows);
        return;
    default:
        break;
    }
    if (matchCase_) {
        ExactSearch search(lines.end(), text_);
        runSearch(lines, search, rows);
    } else {
        CaseBlindSearch search(lines.begin(), lines.end(), text_);
        runSearch(lines, search, rows);
    }
}

// Searches the whole buffer for the next match rather than each line for one: the lines between
// two matches are passed over (or kept whole) without being searched.
template <typename Search>
void LineFilter::runSearch(const TextFileLines& lines, Search& search, RowAppender& rows) const {
    const bool keepContaining = keep_ == Keep::Containing;
    const char* const end = lines.end();
    const char* at = lines.begin();
    while (at < end) {
        const char* hit = search.find(at);
        if (!hit) {
            if (!keepContaining)
                addNonEmpty(at, end, rows);
            return;
        }
        const auto* before = static_cast<const char*>(memrchr(at, '\n', static_cast<std::size_t>(hit - at)));
        const char* lineBegin = before ? before + 1 : at;
        if (!keepContaining)
            addNonEmpty(at, lineBegin, rows);
        const auto* feed = static_cast<const char*>(std::memchr(hit, '\n', static_cast<std::size_t>(end - hit)));
        const char* lineEnd = !feed ? end : (feed > lineBegin && feed[-1] == '\r') ? feed - 1 : feed;
        // A text ending in CR can match the CR of a line's CR LF, which is no part of the line.
        const bool contains = hit + text_.size() <= lineEnd;
        if (contains == keepContaining && lineEnd > lineBegin)
            rows.add(std::string_view(lineBegin, static_cast<std::size_t>(lineEnd - lineBegin)));
        at = feed ? feed + 1 : end;
    }
}
