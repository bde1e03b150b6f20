#include "counting/engine/ResultFileWriter.h"

#include "counting/engine/SavedRow.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"

#include <cstring>

namespace {
constexpr std::size_t kBufferSize = 4 << 20;
} // namespace

ResultFileWriter::ResultFileWriter(const FileSystem& files, const QString& path)
    : file_(files.replacingFile(path)), buffer_(kBufferSize) {}

ResultFileWriter::~ResultFileWriter() = default;

void ResultFileWriter::put(const char* bytes, std::size_t size) {
    file_->write(bytes, size);
    written_ += size;
}

void ResultFileWriter::flush() {
    const std::size_t at = written_;
    put(buffer_.data(), used_);
    // The disk starts on this part now, so the sync at commit has next to nothing left to wait for.
    file_->startWriteBack(static_cast<std::int64_t>(at), static_cast<std::int64_t>(used_));
    used_ = 0;
    ++flushes_;
}

std::size_t ResultFileWriter::writeRows(const ResultsSnapshot& rows, std::size_t from, std::size_t to) {
    // Rows in sorted order lie all over memory: fetching a few rows ahead hides the wait for them.
    constexpr std::size_t kAhead = 8;
    const std::size_t flushes = flushes_;
    std::size_t row = from;
    for (; row < to && flushes_ == flushes; ++row) {
        if (row + kAhead < to) __builtin_prefetch(rows.line(row + kAhead).data());
        writeRow(rows.line(row));
    }
    return row;
}

void ResultFileWriter::writeRow(std::string_view line) {
    if (used_ + line.size() + SavedRow::kFraming > buffer_.size()) {
        flush();
        // A row larger than the buffer goes to the file in its pieces.
        if (line.size() + SavedRow::kFraming > buffer_.size()) {
            SavedRow::write(line, [&](const char* bytes, std::size_t size) { put(bytes, size); });
            return;
        }
    }
    char* at = buffer_.data() + used_;
    SavedRow::write(line, [&](const char* bytes, std::size_t size) {
        std::memcpy(at, bytes, size);
        at += size;
    });
    used_ = static_cast<std::size_t>(at - buffer_.data());
}

void ResultFileWriter::commit() {
    if (used_ > 0) flush();
    file_->commit();
}
