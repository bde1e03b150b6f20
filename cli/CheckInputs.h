#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class FileSystem;

// The files the command-line count reads, in order: the FILEs given, then the files of each
// --recursive folder found by the window's folder walk and its rules for which files join the list.
// Each has its full path (what the window's list would hold; "-" for standard input) and the name
// the locations give it: the path as given, or for a file found in a folder, the folder as given
// and the path below it, so that a relative tree gives relative names.
class CheckInputs {
public:
    using Tell = std::function<void(const QString&)>;

    CheckInputs(const FileSystem& files, QString workingFolder)
        : files_(files), workingFolder_(std::move(workingFolder)) {}

    // The full path of `given` without doubled separators and "." and ".." parts.
    static QString fullPath(const QString& given, const QString& workingFolder);

    // Adds the FILEs; "-" is standard input, an empty argument is passed over.
    void addFiles(const QStringList& given);

    // Adds the files in each folder and below it whose names end in "." and one of `extensions`
    // ("*" for all). A folder that is missing or cannot be read is told; false when any was.
    bool addFolders(const QStringList& folders, const QStringList& extensions, const Tell& tell);

    const QStringList& paths() const { return paths_; }
    const QStringList& names() const { return names_; }

private:
    bool addFolder(const QString& given, const QStringList& extensions, const Tell& tell);

    const FileSystem& files_;
    QString workingFolder_;
    QStringList paths_;
    QStringList names_;
};
