#pragma once

#include "counting/engine/LineFeeds.h"
#include "counting/engine/LineMeasure.h"
#include "platform/system/LineText.h"

#include <cstdint>
#include <cstring>
#include <string_view>

// Finds the lines of a file whose measure is over a limit, without keeping a row for each line:
// a check with no filter and no sort needs only the few long ones. A line is measured only when its
// bytes allow it to be over: a character takes at least one byte (and a column at most one a byte,
// but for a TAB), so most lines are passed over on their length alone. Inline, since it runs once
// a line.
class LongLineScan {
public:
    LongLineScan(LineMeasure measure, std::uint32_t limit) : measure_(measure), limit_(limit) {}

    // The file's ranges of whole lines (see LineRangeSink), in order: found(line, number, measure,
    // plain) for each line over the limit, its number counted from 1, empty lines too; `plain` when
    // the line is plain ASCII.
    template <typename Found> void range(const char* begin, const char* end, Found&& found) {
        const char* lineBegin = begin;
        const bool wide = LineFeeds::eachMarked(begin, end, [&](const char* feed, bool wideLine) {
            const char* stop = feed > lineBegin && feed[-1] == '\r' ? feed - 1 : feed;
            visit(std::string_view(lineBegin, static_cast<std::size_t>(stop - lineBegin)), !wideLine, found);
            lineBegin = feed + 1;
        });
        // Only the file's last range can end without a line feed.
        if (lineBegin < end)
            visit(std::string_view(lineBegin, static_cast<std::size_t>(end - lineBegin)), !wide, found);
    }

private:
    template <typename Found> void visit(std::string_view line, bool plain, Found& found) {
        const std::uint64_t number = number_++;
        if (line.size() <= limit_) {
            // Characters never outnumber bytes; columns do only through a TAB.
            if (measure_.kind == LineMeasure::Kind::Characters) return;
            if (line.size() * measure_.tabWidth <= limit_ || !std::memchr(line.data(), '\t', line.size())) return;
        }
        std::uint32_t measure = 0;
        if (measure_.kind == LineMeasure::Kind::Columns)
            measure = plain ? DisplayWidth::asciiColumns(line, measure_.tabWidth)
                            : DisplayWidth::columns(line, measure_.tabWidth);
        else
            measure = plain ? static_cast<std::uint32_t>(line.size()) : LineText::length(line);
        if (measure > limit_) found(line, number, measure, plain);
    }

    LineMeasure measure_;
    std::uint32_t limit_;
    std::uint64_t number_ = 1;
};
