#include "counting/ResultsModel.h"

#include "counting/RowOrder.h"
#include "platform/CodePage.h"

#include <cstring>
#include <numeric>

namespace {
constexpr int kIndexOutOfBounds = 35600;

// Below this share of a buffer, rows get their own copy of their bytes instead of the buffer.
constexpr std::size_t kCompactDivisor = 4;
constexpr std::size_t kCompactFrom = 1 << 20;
} // namespace

ResultsModel::ResultsModel(QObject* parent) : ListRowsModel(parent), table_(std::make_shared<ResultTable>()) {}

ResultTable& ResultsModel::writable() {
    // A snapshot (a save in progress) still reads this table: change a copy instead.
    if (table_.use_count() > 1) table_ = std::make_shared<ResultTable>(*table_);
    return *table_;
}

void ResultsModel::dropFrom(std::size_t firstRow) {
    ResultTable& table = writable();
    table.starts.resize(firstRow);
    table.lengths.resize(firstRow);
}

void ResultsModel::keepFile(std::size_t firstRow, const FileBytes& file) {
    try {
        takeOver(firstRow, file);
    } catch (...) {
        // Rows must never outlive the bytes they point into.
        dropFrom(firstRow);
        throw;
    }
}

void ResultsModel::takeOver(std::size_t firstRow, const FileBytes& file) {
    ResultTable& table = writable();
    const std::size_t rows = table.size();
    if (rows == firstRow) return;
    const std::size_t kept = std::accumulate(table.lengths.begin() + static_cast<std::ptrdiff_t>(firstRow),
                                             table.lengths.end(), std::size_t{0});
    if (file.size < kCompactFrom || kept > file.size / kCompactDivisor) {
        table.buffers.push_back(file.data);
        return;
    }
    std::shared_ptr<char[]> own(new char[kept == 0 ? 1 : kept]);
    char* at = own.get();
    for (std::size_t row = firstRow; row < rows; ++row) {
        std::memcpy(at, table.starts[row], table.lengths[row]);
        table.starts[row] = at;
        at += table.lengths[row];
    }
    table.buffers.push_back(std::move(own));
}

std::vector<std::uint32_t> ResultsModel::orderFor(const ResultTable& table, bool sorted, int column,
                                                   Qt::SortOrder direction, bool flip) {
    const bool descending = direction == Qt::DescendingOrder;
    std::vector<std::uint32_t> order;
    if (!sorted)
        return order;
    if (column == LineColumn)
        RowOrder::byLine(table, descending, order);
    else if (column == CountColumn)
        RowOrder::byCountText(table, descending, order);
    else if (flip)
        RowOrder::flipByCount(table, table.order, descending, order);
    else
        RowOrder::byCount(table, descending, order);
    return order;
}

// Everything that may run out of memory happens before the view is told of a change, so a failure
// leaves the view and the rows as they were.
void ResultsModel::publish() {
    const int total = static_cast<int>(table_->size());
    if (total == published_) return;
    if (sorted_) {
        ResultTable& table = writable();
        std::vector<std::uint32_t> order = orderFor(table, true, sortColumn_, sortOrder_, false);
        beginResetModel();
        table.order = std::move(order);
        published_ = total;
        endResetModel();
        return;
    }
    beginInsertRows({}, published_, total - 1);
    published_ = total;
    endInsertRows();
}

ResultsSnapshot ResultsModel::snapshot() const {
    return ResultsSnapshot(table_, static_cast<std::size_t>(published_));
}

void ResultsModel::checkRow(int row) const {
    if (row < 0 || row >= published_) throw Failure(kIndexOutOfBounds, QStringLiteral("Index out of bounds"));
}

std::string_view ResultsModel::line(int row) const {
    checkRow(row);
    const std::size_t at = table_->storageIndex(static_cast<std::size_t>(row));
    return {table_->starts[at], table_->lengths[at]};
}

QString ResultsModel::shownLine(std::string_view line) {
    if (line.size() <= kShownCharacters) return CodePage::decode(line);
    return CodePage::decode(line.substr(0, kShownCharacters)) + QChar(0x2026);
}

QString ResultsModel::rowText(int row) const {
    return QString::number(line(row).size());
}

void ResultsModel::setRowText(int, const QString&) {}

void ResultsModel::removeRowAt(int row) {
    publish();
    checkRow(row);
    ResultTable& table = writable();
    beginRemoveRows({}, row, row);
    const std::uint32_t at = static_cast<std::uint32_t>(table.storageIndex(static_cast<std::size_t>(row)));
    table.starts.erase(at);
    table.lengths.erase(at);
    if (!table.order.empty()) {
        table.order.erase(table.order.begin() + row);
        for (std::uint32_t& index : table.order)
            if (index > at) --index;
    }
    --published_;
    endRemoveRows();
}

void ResultsModel::clearRows() {
    auto empty = std::make_shared<ResultTable>();
    beginResetModel();
    table_ = std::move(empty);
    published_ = 0;
    endResetModel();
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : published_;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= published_) return {};
    const std::string_view text = line(index.row());
    switch (index.column()) {
    case CountColumn:
        return QString::number(text.size());
    case KeyColumn:
        return QStringLiteral("%1").arg(text.size(), 10, 10, QLatin1Char('0'));
    case LineColumn:
        return shownLine(text);
    default:
        return {};
    }
}

void ResultsModel::sort(int column, Qt::SortOrder order) {
    const bool sorted = column >= 0;
    column = sorted ? column : KeyColumn;
    const bool pending = static_cast<int>(table_->size()) != published_;
    // The list asks again whenever its sorted mode or order is set: an order already in force is
    // kept, and one by count only turns around.
    if (sorted == sorted_ && column == sortColumn_ && order == sortOrder_ && !pending) return;
    const bool flip = sorted && sorted_ && column == KeyColumn && sortColumn_ == KeyColumn && !pending;
    ResultTable& table = writable();
    std::vector<std::uint32_t> rowOrder = orderFor(table, sorted, column, order, flip);
    beginResetModel();
    sorted_ = sorted;
    sortColumn_ = column;
    sortOrder_ = order;
    table.order = std::move(rowOrder);
    published_ = static_cast<int>(table.size());
    endResetModel();
}
