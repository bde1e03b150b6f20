#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// The rows behind a ListView. The view owns the columns (captions added at start-up); a model of
// the list's own kind supplies the rows, and edits them through an interface of its own.
class ListRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void addColumn(const QString& caption);
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList captions_;
};
