#pragma once

#include "platform/widgets/CaptionedTableModel.h"

#include <QString>

// The rows of a ListTableView that a drag may put in another order, numbered from 1 as the list
// numbers them: a drag compares the rows' texts and swaps two of them.
class ReorderableRows : public CaptionedTableModel {
    Q_OBJECT
public:
    using CaptionedTableModel::CaptionedTableModel;

    virtual QString rowText(int index) const = 0;
    virtual void swapRows(int first, int second) = 0;
};
