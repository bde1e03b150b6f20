#pragma once

#include <QString>
#include <QStringList>

// The benchmark's tree of many small files: 10,000 files of 1 to 10 KB ending in ".txt" (some in
// capitals) in 200 folders two levels deep, CR LF and LF mixed, plus names the folder scan passes
// over ("~" names and dot-files, which a plain `find` lists) and files of another extension.
// Deterministic: the same tree every run.
struct SmallFilesTree {
    QString root;
    QStringList scanned; // the files the scan adds, as paths
    QStringList skipped; // the "~" names and dot-files of the extension, which it must leave out
};

// Writes the tree below `root`; fails with std::runtime_error when it cannot.
SmallFilesTree writeSmallFilesTree(const QString& root);
