#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class FileSystem;
class ReplacementFile;
class ResultsSnapshot;

// Where the rows of the count from the command line go, each as the saved file has it: a file,
// written as the window's save writes it (beside the target, put in its place only when finished,
// never in place), or standard output, written as the rows come so that a pipe sees them early.
class RowOutput {
public:
    // Standard output.
    RowOutput();
    // The file `path`; fails as ReplacementFile, naming the path.
    RowOutput(const FileSystem& files, const QString& path);
    ~RowOutput();
    RowOutput(const RowOutput&) = delete;
    RowOutput& operator=(const RowOutput&) = delete;

    // Writes every row of `rows` in the order shown. Fails with 61 (disk full) or 57 (device
    // error), naming the output.
    void write(const ResultsSnapshot& rows);
    // One row of the saved form, or bytes of any other form; fail as write().
    void writeRow(std::string_view line, std::uint32_t count);
    void writeBytes(std::string_view bytes);

    // Writes what is left and, for a file, puts it in place; fails as write(), or as
    // ReplacementFile::commit. Without it a file stays as it was.
    void finish();

private:
    template <typename Work> void aboutOutput(Work&& work);
    void putRow(std::string_view line, std::uint32_t count);
    void put(const char* bytes, std::size_t size);
    void flush();
    void send(const char* bytes, std::size_t size);

    QString name_;
    std::unique_ptr<ReplacementFile> file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};
