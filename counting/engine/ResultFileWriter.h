#pragma once

#include "counting/engine/ResultsSnapshot.h"

#include <QString>
#include <memory>
#include <string_view>
#include <vector>

class FileSystem;
class ReplacingFile;

// Writes the results file, a SavedRow per row. The rows go through one large buffer, and the file
// replaces an existing one only when commit() succeeds, so a failed save leaves the old file as it
// was.
class ResultFileWriter {
public:
    // Fails with 76 (no such folder), 75 (a folder, a file marked read-only, or the file cannot be
    // made) or 70 (a file or folder that may not be written).
    ResultFileWriter(const FileSystem& files, const QString& path);
    ~ResultFileWriter();

    // Fails with 61 (disk full) or 57 (device error).
    void writeRow(std::string_view line);

    // Writes rows [from, to) of `rows`, stopping early once a buffer's worth has gone to the file,
    // so that a caller can let events in between; returns the row it stopped before. Fails as
    // writeRow.
    std::size_t writeRows(const ResultsSnapshot& rows, std::size_t from, std::size_t to);

    // Writes what is left and puts the file in place; fails as writeRow, or with 75.
    void commit();

private:
    void flush();
    void put(const char* bytes, std::size_t size);

    std::size_t flushes_ = 0;
    std::unique_ptr<ReplacingFile> file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::size_t written_ = 0;
};
