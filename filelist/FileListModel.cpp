/*
 * Keeps the paths in one QStringList and maps the 1-based rows of its callers to Qt's 0-based
 * rows, wrapping each edit in the matching begin/end, reset or dataChanged signal so attached
 * views follow.
 */
#include "filelist/FileListModel.h"

#include "platform/system/Failure.h"

QString FileListModel::path(int index) const {
    // Valid rows run from 1 to count(): with 3 rows, both 0 and 4 fail.
    if (index < 1 || index > count()) throw Failure(Failure::IndexOutOfBounds);
    return paths_.at(index - 1);
}

void FileListModel::append(const QString& path) {
    const int at = static_cast<int>(paths_.size());
    beginInsertRows({}, at, at);
    paths_ << path;
    endInsertRows();
}

void FileListModel::append(const QStringList& paths) {
    if (paths.isEmpty()) return;
    const int at = static_cast<int>(paths_.size());
    // Appending 3 paths to 5 rows announces rows 5 to 7 (0-based) before they are added.
    beginInsertRows({}, at, at + static_cast<int>(paths.size()) - 1);
    paths_ << paths;
    endInsertRows();
}

void FileListModel::setPath(int index, const QString& path) {
    const int row = index - 1;
    paths_[row] = path;
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
}

void FileListModel::remove(int index) {
    const int row = index - 1;
    beginRemoveRows({}, row, row);
    paths_.removeAt(row);
    endRemoveRows();
}

void FileListModel::clear() {
    beginResetModel();
    paths_.clear();
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(paths_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() != 0 || role != Qt::DisplayRole) return {};
    return paths_.at(index.row());
}

void FileListModel::swapRows(int first, int second) {
    // The first path is copied out before it is overwritten; each setPath emits its own
    // dataChanged.
    const QString kept = path(first);
    setPath(first, path(second));
    setPath(second, kept);
}
