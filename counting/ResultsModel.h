#pragma once

#include "platform/ListRowsModel.h"

// The result rows: count, ten-digit key, line. (Compact storage comes with the counting work.)
class ResultsModel : public ListRowsModel {
    Q_OBJECT
public:
    using ListRowsModel::ListRowsModel;

    QString rowText(int) const override { return {}; }
    void setRowText(int, const QString&) override {}
    void removeRowAt(int) override {}
    void clearRows() override {}
    int rowCount(const QModelIndex& = {}) const override { return 0; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
};
