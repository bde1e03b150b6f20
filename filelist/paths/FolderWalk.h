#pragma once

#include "platform/system/FileSystem.h"

#include <QStringList>
#include <cstdint>
#include <set>
#include <utility>

class Dialogs;
class FailureTrap;

// The recursive folder walk behind the folder scan and dropped folders. One object is one walk:
// it remembers every folder it has entered, so a folder reached again (through a symbolic link
// loop, or two links to one place) is left out instead of walked a second time.
class FolderWalk {
public:
    FolderWalk(Dialogs& dialogs, const FileSystem& files) : dialogs_(dialogs), files_(files) {}

    // Extends `folders` (each entry ending in the separator) level by level with the folders
    // below them: all folders one level down, then two levels down, and so on, each parent's
    // sub-folders in the file system's listing order. Hidden system folders (attribute value 22
    // or 1046) are neither added nor walked; a folder whose sub-folder listing is refused or
    // gone leaves the list. A sub-folder whose name is not UTF-8 is reported (see
    // requireFaithfulName) and not walked. Failures are reported under the walk's own location.
    void GetSubDirectories2016(QStringList& folders, bool lower);

private:
    void collectSubFolders(FailureTrap& trap, QStringList& folders, const QString& entry, QStringList& nextLevel);
    bool firstVisit(const QString& folder);

    Dialogs& dialogs_;
    const FileSystem& files_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> entered_; // device, inode
};
