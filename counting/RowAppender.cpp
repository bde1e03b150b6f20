#include "counting/RowAppender.h"

#include "counting/TextFileLines.h"

void RowAppender::addNonEmptyLines(const char* begin, const char* end) {
    // The range is still in cache: counting its line feeds first lets the arrays grow once, and
    // then each line is written without a test, an empty one being overwritten by the next.
    const std::size_t most = LineFeeds::count(begin, end) + 1;
    const std::size_t first = table_.starts.size();
    if (first + most > kMostRows) {
        forEachLineIn(begin, end, [&](std::string_view line) {
            if (!line.empty())
                add(line);
        });
        return;
    }
    table_.starts.reserveMore(most);
    table_.lengths.reserveMore(most);
    const char** starts = table_.starts.data() + first;
    std::uint32_t* lengths = table_.lengths.data() + first;
    std::size_t added = 0;
    forEachLineIn(begin, end, [&](std::string_view line) {
        starts[added] = line.data();
        lengths[added] = static_cast<std::uint32_t>(line.size());
        added += line.empty() ? 0 : 1;
    });
    table_.starts.resize(first + added);
    table_.lengths.resize(first + added);
}
