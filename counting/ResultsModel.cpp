#include "counting/ResultsModel.h"

#include "platform/system/Failure.h"
#include "platform/system/FreedMemory.h"
#include "platform/system/LineText.h"

ResultsModel::ResultsModel(QObject* parent) : CaptionedTableModel(parent) {}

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

std::uint32_t ResultsModel::count(int row) const {
    checkRow(row);
    return store_.count(static_cast<std::size_t>(row));
}

QString ResultsModel::text(int row) const {
    checkRow(row);
    const auto shown = static_cast<std::size_t>(row);
    return LineText::decodeCounted(store_.line(shown), !store_.wide(shown), true);
}

QString ResultsModel::shownLine(int row) const {
    checkRow(row);
    const auto shown = static_cast<std::size_t>(row);
    // A character takes four bytes at most: this many hold the characters shown.
    constexpr std::size_t kHeadBytes = 4 * kShownCharacters + 4;
    const std::uint32_t count = store_.count(shown);
    const std::string_view head = store_.lineHead(shown, kHeadBytes);
    QString text = LineText::decodeCounted(head, !store_.wide(shown), head.size() < kHeadBytes);
    if (text.size() <= static_cast<qsizetype>(kShownCharacters) && text.size() == static_cast<qsizetype>(count))
        return text;
    qsizetype cut = std::min(text.size(), static_cast<qsizetype>(kShownCharacters));
    if (cut > 0 && text[cut - 1].isHighSurrogate()) --cut;
    text.truncate(cut);
    return text + QChar(0x2026);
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
    // The rows' own arrays went back to the system with them; what the count's threads freed on the
    // way goes too, so that an emptied list holds what it held before the count.
    FreedMemory::giveBack();
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : published_;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= published_) return {};
    switch (index.column()) {
    case CountColumn:
        return QString::number(count(index.row()));
    case KeyColumn:
        return QStringLiteral("%1").arg(count(index.row()), 10, 10, QLatin1Char('0'));
    case LineColumn:
        return shownLine(index.row());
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
