#pragma once

#include <QString>
#include <QStringList>

class FileListModel;
class FileListWindow;
struct Platform;

// Files named when the program starts (the desktop's "Open With", or a terminal) join the file
// list in the order given, each checked as one of several names chosen in the open dialog: made a
// full path without doubled separators (and without "." and ".." parts), and kept only when the
// file system can tell its attributes. A path that cannot be found, and a folder (which no open
// dialog returns), are left out with a message naming them; the rest are still added. So is a path
// whose bytes are not UTF-8, named with those bytes as \xHH: the window cannot hold it as it is.
class CommandLineFiles {
public:
    CommandLineFiles(Platform& platform, FileListWindow& window, FileListModel& files)
        : platform_(platform), window_(window), files_(files) {}

    // `paths` as the program received them, without its own name; relative ones are taken from
    // `workingFolder`.
    void add(const QStringList& paths, const QString& workingFolder);

private:
    void refuse(const QString& path, const QString& reason);

    Platform& platform_;
    FileListWindow& window_;
    FileListModel& files_;
};
