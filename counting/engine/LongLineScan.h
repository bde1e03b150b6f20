#pragma once

#include "counting/engine/LineFeeds.h"
#include "counting/engine/LineMeasure.h"
#include "platform/system/LineText.h"

#include <cstdint>
#include <cstring>
#include <string_view>

// Finds the lines of a file whose measure is over a limit, without keeping a row for each line:
// a check with no filter and no sort needs only the few long ones. A line is measured only when its
// bytes allow it to be over: a character takes at least one byte, and a column at most one a byte
// but for a TAB, which takes up to the tab width. Inline, since it runs once a line.
class LongLineScan {
public:
    LongLineScan(LineMeasure measure, std::uint32_t limit) : measure_(measure), limit_(limit) {}

    // The file's ranges of whole lines (see LineRangeSink), in order: found(line, number, measure,
    // plain) for each line over the limit, its number counted from 1, empty lines too; `plain` when
    // the line is plain ASCII.
    template <typename Found> void range(const char* begin, const char* end, Found&& found) {
        const char* lineBegin = begin;
        const char* at = begin;
#if defined(__SSE2__)
        // 64 bytes at a time, with the masks of their line feeds and TABs: the lines that start and
        // end in one block are mostly far too short to be over, and are then counted, not split. A
        // line that goes on from the blocks before is looked at where it ends.
        const bool columns = measure_.kind == LineMeasure::Kind::Columns;
        const std::uint64_t widening = columns ? measure_.tabWidth - 1 : 0; // columns a TAB adds at most
        std::uint64_t openTabs = 0;                                         // in the line from lineBegin to `at`
        for (; end - at >= 64; at += 64) {
            std::uint64_t feeds = LineFeeds::maskOf64(at);
            const std::uint64_t tabs = columns ? LineFeeds::maskOf64(at, '\t') : 0;
            if (feeds == 0) {
                openTabs += popCount(tabs);
                continue;
            }
            const int first = __builtin_ctzll(feeds);
            const std::uint64_t beforeFirst = (std::uint64_t{1} << first) - 1;
            const char* feed = at + first;
            const auto bytes = static_cast<std::uint64_t>(feed - lineBegin);
            if (bytes + widening * (openTabs + popCount(tabs & beforeFirst)) > limit_)
                visit(lineOf(lineBegin, feed), found);
            else
                ++number_;
            lineBegin = feed + 1;
            feeds &= feeds - 1;
            if (feeds != 0) {
                const int last = 63 - __builtin_clzll(feeds);
                const std::uint64_t upToLast = (std::uint64_t{2} << last) - 1; // 0 - 1 for the top bit
                // A line within the block has 63 bytes at most, and no more TABs than the block.
                if (63 + widening * popCount(tabs & upToLast & ~beforeFirst) <= limit_) {
                    number_ += popCount(feeds);
                } else {
                    for (; feeds != 0; feeds &= feeds - 1) {
                        feed = at + __builtin_ctzll(feeds);
                        mayBeOver(lineOf(lineBegin, feed), found);
                        lineBegin = feed + 1;
                    }
                }
                lineBegin = at + last + 1;
                openTabs = popCount(tabs & ~upToLast);
            } else {
                openTabs = popCount(tabs & ~(beforeFirst | std::uint64_t{1} << first));
            }
        }
#endif
        LineFeeds::each(at, end, [&](const char* feed) {
            mayBeOver(lineOf(lineBegin, feed), found);
            lineBegin = feed + 1;
        });
        // Only the file's last range can end without a line feed.
        if (lineBegin < end) mayBeOver(std::string_view(lineBegin, static_cast<std::size_t>(end - lineBegin)), found);
    }

private:
    // Without the processor's instruction at hand the builtin is a library call: the same in a
    // few inline steps, counting in pairs, nibbles and bytes, then adding the bytes up.
    static std::uint64_t popCount(std::uint64_t bits) {
#if defined(__POPCNT__)
        return static_cast<std::uint64_t>(__builtin_popcountll(bits));
#else
        bits -= bits >> 1 & 0x5555555555555555;
        bits = (bits & 0x3333333333333333) + (bits >> 2 & 0x3333333333333333);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
        return bits * 0x0101010101010101 >> 56;
#endif
    }

    // The line from `lineBegin` to the line feed at `feed`, without its CR.
    static std::string_view lineOf(const char* lineBegin, const char* feed) {
        const char* stop = feed > lineBegin && feed[-1] == '\r' ? feed - 1 : feed;
        return std::string_view(lineBegin, static_cast<std::size_t>(stop - lineBegin));
    }

    static bool isAscii(std::string_view line) {
        std::uint64_t highs = 0;
        std::size_t at = 0;
        for (; line.size() - at >= 8; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, line.data() + at, sizeof word);
            highs |= word;
        }
        for (; at < line.size(); ++at)
            highs |= static_cast<unsigned char>(line[at]);
        return (highs & 0x8080808080808080) == 0;
    }

    // Visits the line unless its bytes and TABs tell it is not over.
    template <typename Found> void mayBeOver(std::string_view line, Found& found) {
        if (line.size() <= limit_) {
            // Characters never outnumber bytes; columns do only through a TAB.
            if (measure_.kind == LineMeasure::Kind::Characters || line.size() * measure_.tabWidth <= limit_ ||
                !std::memchr(line.data(), '\t', line.size())) {
                ++number_;
                return;
            }
        }
        visit(line, found);
    }

    // Measures the line, the next one of the file.
    template <typename Found> void visit(std::string_view line, Found& found) {
        const std::uint64_t number = number_++;
        const bool plain = isAscii(line);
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
