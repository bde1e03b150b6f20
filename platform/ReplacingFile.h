#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

// A file being written that takes the place of its path only when it is committed, so that a write
// that fails part-way leaves an existing file as it was. Dropped uncommitted, it leaves no trace.
class ReplacingFile {
public:
    virtual ~ReplacingFile() = default;

    // Writes all of [bytes, bytes + size). Fails with 61 (disk full) or 57 (device error).
    virtual void write(const char* bytes, std::size_t size) = 0;

    // Asks the system to start writing [offset, offset + length) to the disk now, so that the sync
    // at commit finds little left to wait for. Only a hint: never fails.
    virtual void startWriteBack(std::int64_t offset, std::int64_t length) = 0;

    // Puts the file in place. Fails with 75 when it cannot.
    virtual void commit() = 0;
};

// The platform's own: a temporary file beside `path`, renamed over it at commit. Fails with 76 (no
// such folder), 75 (a folder, a file marked read-only, or the file cannot be made) or 70 (a file or
// folder that may not be written).
std::unique_ptr<ReplacingFile> openReplacingFile(const QString& path);
