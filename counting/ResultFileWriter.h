#pragma once

#include <QSaveFile>
#include <QString>
#include <string_view>
#include <vector>

// Writes the results file: per row the count, TAB, the line's bytes unchanged, CR LF. The rows go
// through one large buffer, and the file replaces an existing one only when commit() succeeds,
// so a failed save leaves the old file as it was.
class ResultFileWriter {
public:
    // Fails with 76 (no such folder), 75 (a folder, or the file cannot be made) or 70 (a file or
    // folder that may not be written).
    explicit ResultFileWriter(const QString& path);

    // Fails with 61 (disk full) or 57 (device error).
    void writeRow(std::string_view line);

    // Writes what is left and puts the file in place; fails as writeRow, or with 75.
    void commit();

    // Bytes handed to the file so far.
    std::size_t written() const { return written_; }

private:
    void flush();
    void put(const char* bytes, std::size_t size);

    QSaveFile file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::size_t written_ = 0;
};
