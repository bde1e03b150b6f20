#pragma once

#include "counting/engine/LengthStatistics.h"
#include "counting/engine/ResultStore.h"
#include "counting/engine/ResultsSnapshot.h"
#include "platform/widgets/CaptionedTableModel.h"

#include <exception>
#include <string_view>

class FileSystem;
class LineFilter;

// The results list's rows, shown from a ResultStore: count, ten-digit key, line. Every cell's text
// is made when the view asks for it. A count adds rows as pending and the view hears of them all
// at once at publish(). Sorted mode, once set, stays through clearing, and rows published later
// are placed by it.
class ResultsModel : public CaptionedTableModel {
    Q_OBJECT
public:
    enum Column { CountColumn = 0, KeyColumn = 1, LineColumn = 2 };
    // The list's own numbering of a column, from 1.
    static constexpr int listColumn(Column column) { return column + 1; }

    explicit ResultsModel(QObject* parent = nullptr);

    // Adds the rows of one file, row `listIndex` of the file list, as pending; see
    // ResultStore::addFile.
    std::exception_ptr addFile(const FileSystem& files, const QString& path, int listIndex, const LineFilter& filter,
                               const ResultStore::ReadProgress& goOn = {}) {
        return store_.addFile(files, path, listIndex, filter, goOn);
    }

    // Shows the pending rows: one insertion, or one reset while sorted.
    void publish();

    // The shown rows in their shown order, sharing storage.
    ResultsSnapshot snapshot() const { return store_.snapshot(static_cast<std::size_t>(published_)); }

    // The line of shown row `row` (0-based), its count and its characters; each fails with 35600
    // for a row that is not there.
    std::string_view line(int row) const;
    std::uint32_t count(int row) const;
    QString text(int row) const;
    // How the line column shows a line: whole, or when longer than kShownCharacters, that many of
    // its first characters followed by "…" (a line of megabytes would freeze the list at every
    // repaint). The count, the sort and the saved file always use the whole line.
    static constexpr std::size_t kShownCharacters = 1000;
    QString shownLine(int row) const;

    // Where the line of shown row `row` (0-based) came from; fails with 35600 for a row that is
    // not there.
    ResultStore::RowSource source(int row) const;

    // The statistics of the shown rows' lengths. Fails only with std::bad_alloc.
    LengthStatistics lengthStatistics() const;

    // The list's sorted mode, set as the sort commands set it: the key column, sorted or not, the
    // direction. Turning sorted mode on sorts at once; changing the key or direction while sorted
    // sorts again, and an order already in force is kept. Only the key column has an order.
    void setSortKey(Column column);
    void setSorted(bool sorted);
    void setSortOrder(Qt::SortOrder order);

    // Takes out shown row `row` (0-based); fails with 35600 for a row that is not there.
    void removeRowAt(int row);
    // Every row goes; the sorted mode stays.
    void clearRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void checkRow(int row) const;
    void sortBy(const ResultStore::SortState& state);

    ResultStore store_;
    int published_ = 0;
};
