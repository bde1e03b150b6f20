#include "counting/ResultFileWriter.h"

#include "platform/Failure.h"
#include "platform/FileSystem.h"

#include <QFileInfo>
#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t kBufferSize = 4 << 20;
constexpr int kDiskFull = 61;
constexpr int kDeviceError = 57;

// QSaveFile tells that opening failed, not why: the path itself tells the classic number.
[[noreturn]] void failOpening(const QString& path) {
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists() || !folder.isDir()) throw Failure(Failure::PathNotFound);
    if (target.isDir()) throw Failure(Failure::PathFileAccessError);
    if ((target.exists() && !target.isWritable()) || (!target.exists() && !folder.isWritable()))
        throw Failure(Failure::PermissionDenied);
    throw Failure(Failure::PathFileAccessError);
}

} // namespace

ResultFileWriter::ResultFileWriter(const QString& path) : file_(path), buffer_(kBufferSize) {
    // A file marked read-only is never replaced, even for a user (root) whom the system would let.
    const QFileInfo target(path);
    if (target.isFile() && !(target.permissions() & QFileDevice::WriteOwner))
        throw Failure(Failure::PathFileAccessError);
    // A folder where no new file may be made, but whose file may be written, is written in place.
    file_.setDirectWriteFallback(true);
    if (path.isEmpty() || !file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) failOpening(path);
}

void ResultFileWriter::put(const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const qint64 wrote = file_.write(bytes + done, static_cast<qint64>(size - done));
        if (wrote <= 0) {
            if (file_.error() == QFileDevice::ResourceError) throw Failure(kDiskFull, QStringLiteral("Disk full"));
            throw Failure(kDeviceError, QStringLiteral("Device I/O error"));
        }
        done += static_cast<std::size_t>(wrote);
    }
    written_ += size;
}

void ResultFileWriter::flush() {
    const std::size_t at = written_;
    put(buffer_.data(), used_);
    // The disk starts on this part now, so the sync at commit has next to nothing left to wait for.
    FileSystem::startWriteBack(file_.handle(), static_cast<std::int64_t>(at), static_cast<std::int64_t>(used_));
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
    // Room for ten digits, TAB and CR LF besides the line.
    constexpr std::size_t kFraming = 13;
    if (used_ + line.size() + kFraming > buffer_.size()) {
        flush();
        if (line.size() + kFraming > buffer_.size()) {
            char head[kFraming];
            char* end = std::to_chars(head, head + 10, line.size()).ptr;
            *end++ = '\t';
            put(head, static_cast<std::size_t>(end - head));
            put(line.data(), line.size());
            put("\r\n", 2);
            return;
        }
    }
    char* at = buffer_.data() + used_;
    at = std::to_chars(at, at + 10, line.size()).ptr;
    *at++ = '\t';
    std::memcpy(at, line.data(), line.size());
    at += line.size();
    *at++ = '\r';
    *at++ = '\n';
    used_ = static_cast<std::size_t>(at - buffer_.data());
}

void ResultFileWriter::commit() {
    if (used_ > 0) flush();
    if (!file_.commit()) throw Failure(Failure::PathFileAccessError);
}
