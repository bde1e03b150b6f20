#include "counting/ResultsModel.h"

#include "platform/CodePage.h"
#include "platform/Failure.h"

ResultsModel::ResultsModel(QObject* parent) : ListRowsModel(parent) {}

// Everything that may run out of memory happens before the view is told of a change, so a failure
// leaves the view and the rows as they were.
void ResultsModel::publish() {
    const int total = static_cast<int>(store_.size());
    if (total == published_) return;
    if (store_.sortState().sorted) {
        ResultStore::Reorder reorder = store_.reorder(store_.sortState(), false);
        beginResetModel();
        store_.apply(std::move(reorder));
        published_ = total;
        endResetModel();
        return;
    }
    // Into an empty list, a reset: the view's header then builds its row entries in one pass, a
    // fifth faster than for inserted rows (a count of 6 M rows: 33 ms against 41).
    if (published_ == 0) {
        beginResetModel();
        published_ = total;
        endResetModel();
        return;
    }
    beginInsertRows({}, published_, total - 1);
    published_ = total;
    endInsertRows();
}

void ResultsModel::checkRow(int row) const {
    if (row < 0 || row >= published_) throw Failure(Failure::IndexOutOfBounds);
}

std::string_view ResultsModel::line(int row) const {
    checkRow(row);
    return store_.line(static_cast<std::size_t>(row));
}

QString ResultsModel::shownLine(std::string_view line) {
    if (line.size() <= kShownCharacters) return CodePage::decode(line);
    return CodePage::decode(line.substr(0, kShownCharacters)) + QChar(0x2026);
}

ResultStore::RowSource ResultsModel::source(int row) const {
    checkRow(row);
    return store_.source(static_cast<std::size_t>(row));
}

LengthStatistics ResultsModel::lengthStatistics() const {
    return LengthStatistics::of(store_.lengthsInStorage(static_cast<std::size_t>(published_)));
}

void ResultsModel::removeRowAt(int row) {
    publish();
    checkRow(row);
    store_.detach();
    beginRemoveRows({}, row, row);
    store_.remove(static_cast<std::size_t>(row));
    --published_;
    endRemoveRows();
}

void ResultsModel::clearRows() {
    beginResetModel();
    store_.clear();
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

void ResultsModel::setSortKey(Column column) {
    ResultStore::SortState state = store_.sortState();
    state.byCount = column == KeyColumn;
    sortBy(state);
}

void ResultsModel::setSorted(bool sorted) {
    ResultStore::SortState state = store_.sortState();
    state.sorted = sorted;
    sortBy(state);
}

void ResultsModel::setSortOrder(Qt::SortOrder order) {
    ResultStore::SortState state = store_.sortState();
    state.descending = order == Qt::DescendingOrder;
    sortBy(state);
}

void ResultsModel::sortBy(const ResultStore::SortState& state) {
    const bool pending = static_cast<int>(store_.size()) != published_;
    // The sort commands set the mode again at every click: an order already in force is kept, and
    // one by count only turns around.
    if (state == store_.sortState() && !pending) return;
    ResultStore::Reorder reorder = store_.reorder(state, !pending);
    beginResetModel();
    store_.apply(std::move(reorder));
    published_ = static_cast<int>(store_.size());
    endResetModel();
}
