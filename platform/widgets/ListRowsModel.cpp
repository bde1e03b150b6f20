/*
 * Keeps the caption list of a flat table model. Each added caption becomes a new last column
 * announced to views, and horizontal display-role header requests read it back.
 */
#include "platform/widgets/ListRowsModel.h"

void ListRowsModel::addColumn(const QString& caption) {
    const int at = static_cast<int>(captions_.size());
    beginInsertColumns({}, at, at);
    captions_ << caption;
    endInsertColumns();
}

int ListRowsModel::columnCount(const QModelIndex& parent) const {
    // A valid parent means a child index, which has no columns here.
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions_.size())
        return captions_[section];
    return {};
}
