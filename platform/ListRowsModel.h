#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// The rows behind a ListView. The view owns the columns (captions added at start-up); a model of
// the list's own kind supplies the rows. Indexes here are 0-based; ListView speaks 1-based.
class ListRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The text of a row (the first column).
    virtual QString rowText(int row) const = 0;
    virtual void setRowText(int row, const QString& text) = 0;
    virtual void removeRowAt(int row) = 0;
    virtual void clearRows() = 0;

    void addColumn(const QString& caption);
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList captions_;
};
