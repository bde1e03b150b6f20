#include "counting/engine/ResultStore.h"

#include "counting/engine/LineFilter.h"
#include "counting/engine/RowAppender.h"
#include "counting/engine/RowOrder.h"
#include "counting/engine/TextFileReader.h"
#include "platform/system/FileSystem.h"

#include <algorithm>
#include <cstring>

namespace {
// Below this share of a buffer, rows get their own copy of their bytes instead of the buffer.
constexpr std::size_t kCompactDivisor = 4;
constexpr std::size_t kCompactFrom = 1 << 20;
} // namespace

const ResultTable::SourceFile& ResultTable::fileOf(std::size_t row) const {
    // The last file that starts at or before the row.
    const auto after = std::upper_bound(files.begin(), files.end(), row,
                                        [](std::size_t r, const SourceFile& file) { return r < file.firstRow; });
    return *(after - 1);
}

ResultStore::ResultStore() : table_(std::make_shared<ResultTable>()) {}

ResultTable& ResultStore::writable() {
    // A snapshot (a save in progress) still reads this table: change a copy instead.
    if (table_.use_count() > 1) table_ = std::make_shared<ResultTable>(*table_);
    return *table_;
}

std::exception_ptr ResultStore::addFile(const FileSystem& files, const QString& path, int listIndex,
                                        const LineFilter& filter, const ReadProgress& goOn) {
    // Lines are filtered as the file arrives, while its bytes are still in the processor's cache.
    // Rows that keep most of a file take over its buffer; a filter that keeps few lines copies them
    // and reads the file through a small buffer, never holding it whole.
    const std::size_t firstRow = size();
    const bool streamed = filter.keepsFew();
    std::exception_ptr addFailure;
    FileBytes bytes;
    std::size_t handed = 0;
    try {
        RowAppender rows(writable(), streamed);
        const LineRangeSink sink = [&](const char* begin, const char* end) {
            if (!addFailure) {
                try {
                    rows.beginRange(begin, end);
                    filter.run(begin, end, rows);
                    rows.endRange(end);
                } catch (...) {
                    addFailure = std::current_exception();
                }
            }
            handed += static_cast<std::size_t>(end - begin);
            if (goOn && !goOn(handed)) throw StopReading();
        };
        if (streamed)
            streamTextFileLines(files, path, sink);
        else
            bytes = ReadTextFileLines(files, path, sink);
    } catch (...) {
        // A file that cannot be read adds no rows, and never the rows of the one before.
        dropFrom(firstRow);
        throw;
    }
    try {
        if (!streamed) keepFile(firstRow, bytes);
        noteFile(firstRow, path, listIndex);
    } catch (...) {
        return std::current_exception();
    }
    return addFailure;
}

void ResultStore::dropFrom(std::size_t firstRow) {
    ResultTable& table = writable();
    table.offsets.resize(firstRow);
    table.lengths.resize(firstRow);
    table.lineNumbers.resize(firstRow);
    std::size_t segments = table.segments.size();
    while (segments > 0 && table.segments[segments - 1].firstRow >= firstRow)
        --segments;
    table.segments.resize(segments);
    while (!table.files.empty() && table.files.back().firstRow >= firstRow)
        table.files.pop_back();
}

void ResultStore::noteFile(std::size_t firstRow, const QString& path, int listIndex) {
    ResultTable& table = writable();
    if (table.size() == firstRow) return;
    try {
        table.files.push_back({path, listIndex, firstRow});
    } catch (...) {
        // A row must always find its file.
        dropFrom(firstRow);
        throw;
    }
}

ResultStore::RowSource ResultStore::source(std::size_t shown) const {
    const std::size_t row = table_->storageIndex(shown);
    const ResultTable::SourceFile& file = table_->fileOf(row);
    return {file.listIndex, file.path, table_->lineNumber(row)};
}

// Rows in a file's buffer take the buffer over, or, when they hold only a small part of it, copy
// their bytes out and let it go.
void ResultStore::keepFile(std::size_t firstRow, const FileBytes& file) {
    try {
        ResultTable& table = writable();
        const std::size_t rows = table.size();
        if (rows == firstRow) return;
        // A wide line's copy keeps its terminator, where its bytes are seen to end.
        const auto copySize = [&](std::size_t row, std::size_t& segment) {
            const bool wide = (table.lineNumbers[row] & ResultTable::kWideLine) != 0;
            return table.line(row, segment).size() + (wide ? 2 : 0);
        };
        std::size_t kept = 0;
        std::size_t segment = table.segmentOf(firstRow);
        for (std::size_t row = firstRow; file.size >= kCompactFrom && row < rows && kept <= file.size / kCompactDivisor;
             ++row)
            kept += copySize(row, segment);
        if (file.size < kCompactFrom || kept > file.size / kCompactDivisor) {
            table.buffers.push_back(file.data);
            return;
        }
        std::shared_ptr<char[]> own(new char[kept == 0 ? 1 : kept]);
        // The file's rows began a segment of their own: the copies replace its segments from there.
        const std::size_t fileSegment = table.segmentOf(firstRow);
        std::vector<ResultTable::Segment> copied{{own.get(), firstRow}};
        char* at = own.get();
        segment = fileSegment;
        for (std::size_t row = firstRow; row < rows; ++row) {
            const std::string_view line = table.line(row, segment);
            if (static_cast<std::uint64_t>(at - copied.back().base) >= ResultTable::kSegmentReach)
                copied.push_back({at, row});
            std::memcpy(at, line.data(), line.size());
            table.offsets[row] = static_cast<std::uint32_t>(at - copied.back().base);
            at += line.size();
            if ((table.lineNumbers[row] & ResultTable::kWideLine) != 0) {
                std::memcpy(at, "\r\n", 2);
                at += 2;
            }
        }
        table.buffers.push_back(std::move(own));
        table.segments.resize(fileSegment);
        for (const ResultTable::Segment& copy : copied)
            table.segments.push_back(copy);
    } catch (...) {
        // Rows must never outlive the bytes they point into.
        dropFrom(firstRow);
        throw;
    }
}

ResultStore::RowMemory ResultStore::rowMemory() const {
    const ResultTable& table = *table_;
    RowMemory memory;
    memory.sourceBytes =
        table.lineNumbers.capacity() * sizeof(std::uint32_t) + table.files.capacity() * sizeof(ResultTable::SourceFile);
    for (const ResultTable::SourceFile& file : table.files)
        memory.sourceBytes += static_cast<std::size_t>(file.path.capacity()) * sizeof(QChar);
    memory.bytes = memory.sourceBytes + table.offsets.capacity() * sizeof(std::uint32_t) +
                   table.segments.capacity() * sizeof(ResultTable::Segment) +
                   table.lengths.capacity() * sizeof(std::uint32_t) + table.order.capacity() * sizeof(std::uint32_t) +
                   table.buffers.capacity() * sizeof(table.buffers[0]);
    return memory;
}

ResultStore::Reorder ResultStore::reorder(const SortState& state, bool flipping) {
    // The order is kept in the table: a snapshot must go on reading the one it was taken with.
    const ResultTable& table = writable();
    Reorder next{state, {}};
    if (!state.sorted || !state.byCount) return next;
    if (flipping && sort_.sorted && sort_.byCount)
        RowOrder::flipByCount(table, table.order, state.descending, next.order);
    else
        RowOrder::byCount(table, state.descending, next.order);
    return next;
}

void ResultStore::apply(Reorder&& reorder) noexcept {
    sort_ = reorder.state;
    table_->order = std::move(reorder.order);
}

void ResultStore::remove(std::size_t shown) noexcept {
    ResultTable& table = *table_;
    const auto at = static_cast<std::uint32_t>(table.storageIndex(shown));
    table.offsets.erase(at);
    table.lengths.erase(at);
    table.lineNumbers.erase(at);
    for (ResultTable::Segment& segment : table.segments)
        if (segment.firstRow > at) --segment.firstRow;
    for (ResultTable::SourceFile& file : table.files)
        if (file.firstRow > at) --file.firstRow;
    if (!table.order.empty()) {
        table.order.erase(table.order.begin() + static_cast<std::ptrdiff_t>(shown));
        for (std::uint32_t& index : table.order)
            if (index > at) --index;
    }
}

void ResultStore::clear() {
    table_ = std::make_shared<ResultTable>();
}
