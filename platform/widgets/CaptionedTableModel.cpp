/*
 * Holds a table model's column captions. addColumn() wraps the append in begin/endInsertColumns so
 * attached views add the column, and headerData() returns captions for horizontal display
 * requests.
 */
#include "platform/widgets/CaptionedTableModel.h"

void CaptionedTableModel::addColumn(const QString& caption) {
    const int at = static_cast<int>(captions_.size());
    beginInsertColumns({}, at, at);
    captions_ << caption;
    endInsertColumns();
}

int CaptionedTableModel::columnCount(const QModelIndex& parent) const {
    // Only the invisible root has columns, which keeps the model flat.
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant CaptionedTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions_.size())
        return captions_[section];
    // Other roles, vertical headers and out-of-range sections get no data.
    return {};
}
