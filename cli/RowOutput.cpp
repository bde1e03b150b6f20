/*
 * Collects output bytes in a 1 MiB buffer and sends them to a replacement file or to standard
 * output. Every public call runs inside aboutOutput, so a failure names the output. Rows go
 * through SavedRow::append and other bytes through put, and both end in send. finish must come
 * last: it sends the rest and commits the file.
 */
#include "cli/RowOutput.h"

#include "counting/engine/ResultsSnapshot.h"
#include "counting/engine/SavedRow.h"
#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ReplacementFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr std::size_t kBufferSize = 1 << 20;
} // namespace

RowOutput::RowOutput() : name_(QStringLiteral("standard output")), buffer_(kBufferSize) {}

RowOutput::RowOutput(const FileSystem& files, const QString& path)
    : name_(path), file_(aboutPath(path, [&] { return files.startReplacement(path); })), buffer_(kBufferSize) {}

RowOutput::~RowOutput() = default;

template <typename Work> void RowOutput::aboutOutput(Work&& work) {
    aboutPath(name_, std::forward<Work>(work));
}

void RowOutput::write(const ResultsSnapshot& rows) {
    aboutOutput([&] { rows.each([this](std::string_view line, std::uint32_t count) { putRow(line, count); }); });
}

void RowOutput::writeRow(std::string_view line, std::uint32_t count) {
    aboutOutput([&] { putRow(line, count); });
}

void RowOutput::putRow(std::string_view line, std::uint32_t count) {
    // Straight into the buffer with one test a row: a full count writes millions of them.
    SavedRow::append(
        buffer_, used_, line, count, [this] { flush(); },
        [this](const char* bytes, std::size_t size) { send(bytes, size); });
}

void RowOutput::writeBytes(std::string_view bytes) {
    aboutOutput([&] { put(bytes.data(), bytes.size()); });
}

void RowOutput::finish() {
    aboutOutput([&] {
        flush();
        if (file_) {
            file_->commit();
            return;
        }
        // A full device is told as disk full, and any other failure as a device error.
        if (std::fflush(stdout) != 0) throw Failure(errno == ENOSPC ? Failure::DiskFull : Failure::DeviceError);
    });
}

void RowOutput::put(const char* bytes, std::size_t size) {
    // Whatever is buffered goes out first, so the bytes keep their order.
    if (used_ + size > buffer_.size()) {
        flush();
        // A line larger than the buffer goes out as it is.
        if (size > buffer_.size()) {
            send(bytes, size);
            return;
        }
    }
    std::memcpy(buffer_.data() + used_, bytes, size);
    used_ += size;
}

void RowOutput::flush() {
    send(buffer_.data(), used_);
    used_ = 0;
}

void RowOutput::send(const char* bytes, std::size_t size) {
    if (size == 0) return;
    if (file_) {
        file_->write(bytes, size);
        return;
    }
    // Cleared first so that an errno left from an earlier call cannot pick the disk-full failure.
    errno = 0;
    if (std::fwrite(bytes, 1, size, stdout) != size)
        throw Failure(errno == ENOSPC ? Failure::DiskFull : Failure::DeviceError);
}
