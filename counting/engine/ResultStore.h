#pragma once

#include "counting/engine/ResultTable.h"
#include "counting/engine/ResultsSnapshot.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class FileSystem;
class LineFilter;
struct FileBytes;

// The result rows of the counts: every kept line of every counted file, kept compactly (see
// ResultTable), and the order in which they show. It knows no window: the results model shows it,
// the benchmark drives it directly.
class ResultStore {
public:
    // How the rows show: in the order they were added, or sorted by count (numerically; equal counts
    // keep the order they were added in, either way). The state stays through clearing, and rows
    // added later are placed by it.
    struct SortState {
        bool sorted = false;
        bool byCount = true; // the key is the count; no other key has an order of its own
        bool descending = false;
        bool operator==(const SortState&) const = default;
    };

    // A new order, made in full before anything changes, so that running out of memory leaves the
    // rows and their order as they were.
    struct Reorder {
        SortState state;
        std::vector<std::uint32_t> order;
    };

    ResultStore();

    // Where a row's line came from: the file (its row in the file list at the count, from 1, and its
    // path) and the line's number in it, from 1, empty lines counted too.
    struct RowSource {
        int listIndex = 0;
        QString path;
        std::uint32_t lineNumber = 0;
    };

    // Reads `path`, row `listIndex` of the file list, and adds the lines `filter` keeps as rows,
    // while the file arrives. Either way the
    // file's rows come in one go or not at all: a file that cannot be read adds none (the rows of
    // earlier files stay) and its failure is thrown, as TextFileReader tells. A failure to add a row
    // (6 past 2^31 - 1 rows, or out of memory) ends the adding and is handed back rather than
    // thrown, so that the caller can tell it apart from the read; the rows before it stay, unless
    // keeping them failed too, which takes the file's rows out again.
    // `goOn`, when given, is told the bytes of the file handed on so far after every part of it
    // (and may process events meanwhile); once it answers false the read stops there and the rows
    // of the lines read so far stay, as when the file ended at that part.
    using ReadProgress = std::function<bool(std::size_t bytesSoFar)>;
    std::exception_ptr addFile(const FileSystem& files, const QString& path, int listIndex, const LineFilter& filter,
                               const ReadProgress& goOn = {});

    // All rows, those the order does not cover yet included.
    std::size_t size() const { return table_->size(); }

    // The line of row `shown` (0-based, in the order shown).
    std::string_view line(std::size_t shown) const { return table_->line(table_->storageIndex(shown)); }
    // Its count: the line's length in characters.
    std::uint32_t count(std::size_t shown) const { return table_->count(table_->storageIndex(shown)); }
    // True when its line has not as many characters as bytes.
    bool wide(std::size_t shown) const { return table_->wide(table_->storageIndex(shown)); }
    // The first `limit` bytes of its line, or all when there are no more (see ResultTable::lineHead).
    std::string_view lineHead(std::size_t shown, std::size_t limit) const {
        return table_->lineHead(table_->storageIndex(shown), limit);
    }

    // Where the line of row `shown` came from.
    RowSource source(std::size_t shown) const;

    // The lengths of the first `rows` rows in storage order (those a count has added longest ago):
    // while the rows added last are not shown yet, the shown rows are these, in some order.
    std::span<const std::uint32_t> lengthsInStorage(std::size_t rows) const { return {table_->lengths.data(), rows}; }

    // The bytes the store holds for its rows, apart from their lines' bytes (arrays as allocated):
    // in all, and the part that tells where the rows came from.
    struct RowMemory {
        std::size_t bytes = 0;
        std::size_t sourceBytes = 0;
    };
    RowMemory rowMemory() const;

    // The first `rows` rows as shown, sharing storage; later changes copy the table instead.
    ResultsSnapshot snapshot(std::size_t rows) const { return ResultsSnapshot(table_, rows); }

    const SortState& sortState() const { return sort_; }

    // The order for `state` over all rows. `flipping` allows turning the current order around by
    // runs of equal counts, for when it covers every row.
    Reorder reorder(const SortState& state, bool flipping);
    void apply(Reorder&& reorder) noexcept;

    // Copies the rows away from a snapshot that still reads them, so that a change that follows
    // cannot fail.
    void detach() { writable(); }
    // Takes out row `shown`; call detach() first.
    void remove(std::size_t shown) noexcept;
    // Every row goes; the sort state stays.
    void clear();

private:
    ResultTable& writable();
    void dropFrom(std::size_t firstRow);
    void keepFile(std::size_t firstRow, const FileBytes& file);
    void noteFile(std::size_t firstRow, const QString& path, int listIndex);

    std::shared_ptr<ResultTable> table_;
    SortState sort_;
};
