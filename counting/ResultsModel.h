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

    // Adds the rows that `produce(RowAppender&)` gives, all lines of `file`, as pending rows. The
    // rows keep the file's buffer alive, unless they hold only a small part of it: then their bytes
    // are copied out and the buffer is let go. Rows added before a failure stay.
    template <typename Produce> void appendFrom(const FileBytes& file, Produce&& produce);

    // Shows the pending rows: one insertion, or one reset while sorted.
    void publish();
    int pendingRows() const { return static_cast<int>(table_->size()) - published_; }

    // The shown rows in their shown order, sharing storage.
    ResultsSnapshot snapshot() const;

    // The line of shown row `row` (0-based); fails with 35600 for a row that is not there.
    std::string_view line(int row) const;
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
    // Column 1 (the key) or 0 by count, column 2 by line; a negative column returns to the order
    // in which the rows were added.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void checkRow(int row) const;
    ResultTable& writable();
    void applyOrder(ResultTable& table) const;
    void keepOrDropBuffer(std::size_t firstRow, const FileBytes& file, bool compact);

    std::shared_ptr<ResultTable> table_;
    int published_ = 0;
    bool sorted_ = false;
    int sortColumn_ = KeyColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

template <typename Produce> void ResultsModel::appendFrom(const FileBytes& file, Produce&& produce) {
    ResultTable& table = writable();
    const std::size_t first = table.size();
    table.buffers.push_back(file.data);
    try {
        RowAppender rows(table);
        produce(rows);
    } catch (...) {
        keepOrDropBuffer(first, file, false);
        throw;
    }
    keepOrDropBuffer(first, file, true);
}
