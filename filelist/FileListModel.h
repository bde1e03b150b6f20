#pragma once

#include "platform/widgets/ReorderableRows.h"

#include <QStringList>

// The file list's rows: one path each, in list order; duplicates allowed. Every edit of the list
// goes through here, with rows numbered from 1 as the list numbers them.
class FileListModel : public ReorderableRows {
    Q_OBJECT
public:
    using ReorderableRows::ReorderableRows;

    int count() const { return static_cast<int>(paths_.size()); }
    // The path in row `index`; fails with 35600 for a row that is not there. Virtual so that a test
    // can count the reads.
    virtual QString path(int index) const;
    void setPath(int index, const QString& path);
    void append(const QString& path);
    // Appends the paths in order as one insertion, so that the list lays itself out once for all.
    void append(const QStringList& paths);
    void remove(int index);
    void clear();

    QString rowText(int index) const override { return path(index); }
    void swapRows(int first, int second) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QStringList paths_;
};
