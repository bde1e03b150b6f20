#pragma once

#include "app/CheckOptions.h"

#include "platform/Failure.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class FileSystem;
class ResultStore;
class RowOutput;

// Writes the rows of the command-line count as the check asks: each measured (characters or
// columns), those at or under the limit left out, in the saved form or as locations. Rows sorted
// by count are sorted by the measure instead when it is not the count, equal measures keeping the
// order their lines were found in.
class LengthCheck {
public:
    // `names` are the inputs as the locations name them, by their row in the list (from 1).
    // `descending`: the order asked for, if any; `filtered`: whether a filter keeps only some lines.
    LengthCheck(const CheckRequest& request, std::optional<bool> descending, bool filtered, const QStringList& names);

    // True when the files are better scanned for their long lines (see scan) than counted into a
    // store: there is a limit, and neither a filter nor a sort that needs every row.
    bool scans() const { return scans_; }

    // Writes the long lines of `path`, row `listIndex` of the inputs, to `output` as they are found,
    // reading the file without keeping its lines. A file that cannot be read fails as
    // StreamTextFileLines (the lines written before stay, as grep's would); an output that fails
    // ends the read and its failure comes back instead.
    std::optional<Failure> scan(const FileSystem& files, const QString& path, int listIndex, RowOutput& output);

    // Writes the rows of `rows` it keeps, in the order shown; fails as RowOutput.
    void write(const ResultStore& rows, RowOutput& output);

    // True once a row over the limit was found; never without a limit.
    bool foundLonger() const { return foundLonger_; }

private:
    struct Kept {
        std::uint32_t measure;
        std::size_t shown;
        int listIndex; // where it was found, for rows sorted here
        std::uint32_t lineNumber;
    };
    // No fewer than the columns of a line whose count is `characters`, found without measuring it.
    std::uint64_t columnsAtMost(std::string_view line, std::uint32_t characters) const;
    void writeKept(const ResultStore& rows, const std::vector<Kept>& kept, RowOutput& output);

    CheckRequest request_;
    bool sortsByMeasure_;
    bool scans_;
    bool descending_;
    std::vector<QByteArray> names_; // UTF-8, from list row 1 at index 0
    QByteArray out_;
    bool foundLonger_ = false;
};
