#pragma once

#include "counting/ResultTable.h"
#include "counting/ResultsSnapshot.h"
#include "counting/RowAppender.h"
#include "platform/FileSystem.h"
#include "platform/ListRowsModel.h"

#include <memory>
#include <string_view>

// The rows of the results list: count, ten-digit key, line. Rows are kept compactly (ResultTable)
// and every cell's text is made when the view asks for it. A count adds rows as pending and the
// view hears of them all at once at publish(). Sorted mode, once set, stays through clearing,
// and rows published later are placed by it.
class ResultsModel : public ListRowsModel {
    Q_OBJECT
public:
    enum Column { CountColumn = 0, KeyColumn = 1, LineColumn = 2 };

    explicit ResultsModel(QObject* parent = nullptr);

    // Adding the rows of one file while it is read. The rows that appender() adds are pending and
    // point into the file's buffer, or, `copying`, at copies of their lines. For rows in a file's
    // buffer keepFile() then takes the buffer over (or, when the rows hold only a small part of it,
    // copies their bytes out and lets it go); dropFrom() removes the rows of a file that failed.
    std::size_t rowsSoFar() const { return table_->size(); }
    RowAppender appender(bool copying = false) { return RowAppender(writable(), copying); }
    void keepFile(std::size_t firstRow, const FileBytes& file);
    void dropFrom(std::size_t firstRow);

    // Shows the pending rows: one insertion, or one reset while sorted.
    void publish();
    int pendingRows() const { return static_cast<int>(table_->size()) - published_; }

    // The shown rows in their shown order, sharing storage.
    ResultsSnapshot snapshot() const;

    // The line of shown row `row` (0-based); fails with 35600 for a row that is not there.
    std::string_view line(int row) const;
    // How the line column shows a line: whole, or when longer than kShownCharacters, that many of
    // its first characters followed by "…" (a line of megabytes would freeze the list at every
    // repaint). The count, the sort and the saved file always use the whole line.
    static constexpr std::size_t kShownCharacters = 1000;
    static QString shownLine(std::string_view line);
    bool isSorted() const { return sorted_; }
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    QString rowText(int row) const override;
    // A row's text is its count, which follows from its line: it cannot be set.
    void setRowText(int row, const QString& text) override;
    void removeRowAt(int row) override;
    void clearRows() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Column 1 (the key) by count, column 0 by the count's text as text, column 2 by line; a
    // negative column returns to the order in which the rows were added.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void checkRow(int row) const;
    void takeOver(std::size_t firstRow, const FileBytes& file);
    ResultTable& writable();
    static std::vector<std::uint32_t> orderFor(const ResultTable& table, bool sorted, int column,
                                               Qt::SortOrder direction, bool flip);

    std::shared_ptr<ResultTable> table_;
    int published_ = 0;
    bool sorted_ = false;
    int sortColumn_ = KeyColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
