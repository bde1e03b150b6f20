#include "counting/engine/LineFilter.h"

#include "counting/engine/LineTextSearch.h"
#include "counting/engine/NeedleSearch.h"
#include "counting/engine/RowAppender.h"
#include "counting/engine/TextFileLines.h"
#include "platform/system/CaseFolding.h"
#include "platform/system/LineText.h"

#include <cstring>

namespace {

// True when the bytes of the text find exactly the lines whose characters hold it: ASCII bytes are
// ASCII characters in every line then, and only ASCII letters fold into ASCII ones (but for the
// Kelvin sign and the long s).
bool searchesBytes(const QString& text, bool matchCase) {
    if (!LineText::fallbackIsSingleByte()) return false;
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80) return false;
        if (!matchCase && CaseFolding::hasWideVariant(CaseFolding::fold(ch.unicode()))) return false;
    }
    return true;
}

} // namespace

LineFilter::LineFilter(Keep keep, QString text, bool matchCase)
    : keep_(keep), text_(std::move(text)), matchCase_(matchCase) {
    // An empty text is found in every line; a line feed in none, since lines never hold one.
    if (keep_ != Keep::All && keep_ != Keep::None && (text_.isEmpty() || text_.contains(u'\n'))) {
        const bool found = text_.isEmpty();
        keep_ = (keep_ == Keep::Containing) == found ? Keep::All : Keep::None;
    }
    if (searchesBytes(text_, matchCase_)) bytes_ = text_.toLatin1();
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
    if (bytes_.isEmpty()) {
        runDecoded(begin, end, rows);
        return;
    }
    NeedleSearch search(begin, end, bytes_, matchCase_);
    runSearch(begin, end, search, rows);
}

void LineFilter::runDecoded(const char* begin, const char* end, RowAppender& rows) const {
    const bool keepContaining = keep_ == Keep::Containing;
    LineTextSearch search(text_, matchCase_);
    forEachMarkedLineIn(begin, end, [&](std::string_view line, std::size_t ascii) {
        if (!line.empty() && search.contains(line, ascii == line.size()) == keepContaining) rows.add(line);
    });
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
        const bool contains = hit + bytes_.size() <= lineEnd;
        if (contains == keepContaining && lineEnd > lineBegin)
            rows.add(std::string_view(lineBegin, static_cast<std::size_t>(lineEnd - lineBegin)));
        at = feed ? feed + 1 : end;
    }
}
