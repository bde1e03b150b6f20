#pragma once

#include "platform/ListRowsModel.h"

#include <QStringList>

// The file list's rows: one path each, in list order; duplicates allowed.
class FileListModel : public ListRowsModel {
    Q_OBJECT
public:
    using ListRowsModel::ListRowsModel;

    void append(const QString& path);

    QString rowText(int row) const override { return paths_.at(row); }
    void setRowText(int row, const QString& text) override;
    void removeRowAt(int row) override;
    void clearRows() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QStringList paths_;
};
