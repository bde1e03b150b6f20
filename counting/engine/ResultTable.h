#pragma once

#include "counting/engine/GrowableArray.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// The result rows in compact form: each row is where its line's bytes are, the line's count (its
// length in characters) and its number in its file, in parallel arrays (12 bytes a row). Where the
// bytes are is an offset from the base of the row's segment, a run of rows whose bytes lie in one
// buffer within 4 GiB of its base. The bytes stay in the files' own buffers, kept alive here.
// Most lines have as many bytes as characters; a line that has not (UTF-8 beyond ASCII) is marked
// in its line number, and its bytes end where it does in the file: at its LF or CR LF, which is
// always there (a line that lacks one is copied with one).
struct ResultTable {
    // A counted file that gave rows: its rows follow each other in storage from `firstRow`, so a
    // row finds its file in this short table and needs no bytes of its own for it.
    struct SourceFile {
        QString path;
        int listIndex = 0; // its row in the file list at the count, from 1
        std::size_t firstRow = 0;
    };

    // Rows from `firstRow` on, up to the next segment's, have their bytes at `base` plus their
    // offset. A file's rows start a segment of their own, and so does each block of copied lines.
    struct Segment {
        const char* base = nullptr;
        std::size_t firstRow = 0;
    };

    // Rows of one segment start less than this far past its base.
    static constexpr std::uint64_t kSegmentReach = std::uint64_t{1} << 32;
    static constexpr std::uint32_t kWideLine = std::uint32_t{1} << 31;

    std::vector<std::shared_ptr<const char[]>> buffers;
    GrowableArray<std::uint32_t> offsets;
    // The counts.
    GrowableArray<std::uint32_t> lengths;
    // From 1, every line of the file counted, empty ones too, up to 2^31 - 1; with kWideLine set
    // when the line's bytes are not its count.
    GrowableArray<std::uint32_t> lineNumbers;
    // In storage order; a segment that lost all its rows may stay, starting where the next one does.
    GrowableArray<Segment> segments;
    // In storage order; a file that lost all its rows may stay, starting where the next one does.
    std::vector<SourceFile> files;
    // While sorted: the rows in display order, as storage indexes. Empty: storage order.
    std::vector<std::uint32_t> order;
    // Where the next copied line goes in the last block of copies, and the room left there.
    char* copyAt = nullptr;
    std::size_t copyRoom = 0;

    std::size_t size() const { return lengths.size(); }
    std::uint32_t count(std::size_t row) const { return lengths[row]; }
    std::uint32_t lineNumber(std::size_t row) const { return lineNumbers[row] & ~kWideLine; }
    // True when the line's bytes are not as many as its characters.
    bool wide(std::size_t row) const { return (lineNumbers[row] & kWideLine) != 0; }
    std::size_t storageIndex(std::size_t shown) const { return order.empty() ? shown : order[shown]; }
    // The file of the row at storage index `row`.
    const SourceFile& fileOf(std::size_t row) const;

    // The line of the row at storage index `row`.
    std::string_view line(std::size_t row) const { return at(segmentOf(row), row); }
    // The same for a caller that walks the rows: `segment` is the segment of the row it read last
    // (any number at first), and becomes this row's, so that rows in storage order search for
    // their segment only where one ends.
    std::string_view line(std::size_t row, std::size_t& segment) const {
        if (!holds(segment, row)) segment = segmentOf(row);
        return at(segment, row);
    }

    // The first `limit` bytes of the line of the row at storage index `row`, or all of them when it
    // has no more: a line of hundreds of megabytes is not searched for its end.
    std::string_view lineHead(std::size_t row, std::size_t limit) const {
        const char* begin = segments[segmentOf(row)].base + offsets[row];
        if ((lineNumbers[row] & kWideLine) == 0) return {begin, std::min<std::size_t>(lengths[row], limit)};
        const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', limit + 2));
        if (!feed) return {begin, limit};
        const char* end = feed > begin && feed[-1] == '\r' ? feed - 1 : feed;
        return {begin, std::min(static_cast<std::size_t>(end - begin), limit)};
    }

    // Calls visit(line, count) for the first `rows` rows in storage order, a segment at a time:
    // a save of millions of rows then looks up no row's segment.
    template <typename Visit> void eachStored(std::size_t rows, Visit&& visit) const {
        std::size_t row = 0;
        for (std::size_t segment = 0; segment < segments.size() && row < rows; ++segment) {
            const std::size_t end =
                segment + 1 < segments.size() ? std::min(rows, segments[segment + 1].firstRow) : rows;
            for (; row < end; ++row)
                visit(at(segment, row), lengths[row]);
        }
    }

    // The segment of the row at storage index `row`: the last one that starts at or before it.
    std::size_t segmentOf(std::size_t row) const {
        if (segments.size() == 1) return 0;
        const Segment* after = std::upper_bound(segments.begin(), segments.end(), row,
                                                [](std::size_t r, const Segment& s) { return r < s.firstRow; });
        return static_cast<std::size_t>(after - 1 - segments.begin());
    }

private:
    bool holds(std::size_t segment, std::size_t row) const {
        return segment < segments.size() && segments[segment].firstRow <= row &&
               (segment + 1 == segments.size() || row < segments[segment + 1].firstRow);
    }
    std::string_view at(std::size_t segment, std::size_t row) const {
        const char* begin = segments[segment].base + offsets[row];
        if ((lineNumbers[row] & kWideLine) == 0) return {begin, lengths[row]};
        const auto* feed = static_cast<const char*>(rawmemchr(begin, '\n'));
        const char* end = feed > begin && feed[-1] == '\r' ? feed - 1 : feed;
        return {begin, static_cast<std::size_t>(end - begin)};
    }
};
