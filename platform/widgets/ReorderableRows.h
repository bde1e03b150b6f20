#pragma once

#include "platform/widgets/ListRowsModel.h"

#include <QString>

// The rows of a ListView that a drag may put in another order, numbered from 1 as the list
// numbers them: a drag compares the rows' texts and swaps two of them.
class ReorderableRows : public ListRowsModel {
    Q_OBJECT
public:
    using ListRowsModel::ListRowsModel;

    virtual QString rowText(int index) const = 0;
    virtual void swapRows(int first, int second) = 0;
};
