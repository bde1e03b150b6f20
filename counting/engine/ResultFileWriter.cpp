/*
 * Buffers result rows and writes them to a replacement file, which takes the target's place only
 * in commit(). writeRow hands each row to SavedRow::append along with the buffer and two
 * callbacks: one flushes the buffer, the other writes bytes straight to the file.
 */
#include "counting/engine/ResultFileWriter.h"

#include "counting/engine/SavedRow.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ReplacementFile.h"

#include <cstring>

namespace {
constexpr std::size_t kBufferSize = 4 << 20;
} // namespace

ResultFileWriter::ResultFileWriter(const FileSystem& files, const QString& path)
    : file_(files.startReplacement(path)), buffer_(kBufferSize) {}

ResultFileWriter::~ResultFileWriter() = default;

void ResultFileWriter::put(const char* bytes, std::size_t size) {
    file_->write(bytes, size);
}

void ResultFileWriter::flush() {
    put(buffer_.data(), used_);
    used_ = 0;
    ++flushes_;
}

std::size_t ResultFileWriter::writeRows(const ResultsSnapshot& rows, std::size_t from, std::size_t to) {
    // Rows in sorted order lie all over memory: fetching a few rows ahead hides the wait for them.
    constexpr std::size_t kAhead = 8;
    const std::size_t flushes = flushes_;
    std::size_t row = from;
    std::size_t segment = 0;
    std::size_t segmentAhead = 0;
    // Any flush during this call changes flushes_ and ends the loop, so the returned row is one
    // past the row whose write caused the flush.
    for (; row < to && flushes_ == flushes; ++row) {
        // The prefetch keeps its own segment cursor, so the cursor for the rows being written is
        // not moved ahead.
        if (row + kAhead < to) __builtin_prefetch(rows.line(row + kAhead, segmentAhead).data());
        writeRow(rows.line(row, segment), rows.count(row));
    }
    return row;
}

void ResultFileWriter::writeRow(std::string_view line, std::uint32_t count) {
    SavedRow::append(
        buffer_, used_, line, count, [this] { flush(); },
        [this](const char* bytes, std::size_t size) { put(bytes, size); });
}

void ResultFileWriter::commit() {
    // Skipping an empty buffer avoids a zero-byte write and an extra count in flushes_.
    if (used_ > 0) flush();
    file_->commit();
}
