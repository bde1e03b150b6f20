#include "filelist/FileListModel.h"

void FileListModel::append(const QString& path) {
    const int at = static_cast<int>(paths_.size());
    beginInsertRows({}, at, at);
    paths_ << path;
    endInsertRows();
}

void FileListModel::setRowText(int row, const QString& text) {
    paths_[row] = text;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void FileListModel::removeRowAt(int row) {
    beginRemoveRows({}, row, row);
    paths_.removeAt(row);
    endRemoveRows();
}

void FileListModel::clearRows() {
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
