#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// The base of the models behind a ListTableView: it holds the column captions (added at start-up)
// and gives them as header data; a model of the list's own kind supplies the rows, and edits them
// through an interface of its own.
class CaptionedTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void addColumn(const QString& caption);
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList captions_;
};
