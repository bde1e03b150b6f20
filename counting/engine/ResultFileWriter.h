#pragma once

#include "counting/engine/ResultsSnapshot.h"

#include <QString>
#include <memory>
#include <string_view>
#include <vector>

class FileSystem;
class ReplacementFile;

// Writes the results file, a SavedRow per row. The rows go through one large buffer into a new
// file beside the target, which takes the target's place only when commit() succeeds: a failed or
// abandoned save leaves the old file as it was.
class ResultFileWriter {
public:
    // Fails as ReplacementFile: 76 (no such folder), 75 (a folder, a named pipe, a device or
    // anything but a regular file, a file marked read-only), 70 (a file that may not be written, or
    // no new file may be made beside it) or 61 (no room for a new file).
    ResultFileWriter(const FileSystem& files, const QString& path);
    ~ResultFileWriter();

    // Fails with 61 (disk full) or 57 (device error).
    void writeRow(std::string_view line, std::uint32_t count);

    // Writes rows [from, to) of `rows`, stopping early once a buffer's worth has gone to the file,
    // so that a caller can let events in between; returns the row it stopped before. Fails as
    // writeRow.
    std::size_t writeRows(const ResultsSnapshot& rows, std::size_t from, std::size_t to);

    // Writes what is left and puts the file in place; fails as writeRow, or with 75 (or 70) when it
    // cannot take the target's place.
    void commit();

private:
    void flush();
    void put(const char* bytes, std::size_t size);

    std::size_t flushes_ = 0;
    std::unique_ptr<ReplacementFile> file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};
