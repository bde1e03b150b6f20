#pragma once

#include <QString>
#include <QStringList>

class QMimeData;
struct Platform;
class FileListModel;

// Files and folders dropped from the file manager onto the file list. A dropped file is added as
// it came; a dropped folder is walked and its files of every extension are added.
class FileDrop {
public:
    FileDrop(Platform& platform, FileListModel& files) : platform_(platform), files_(files) {}

    // Anything but local file paths cannot be dropped: the effect becomes 0.
    void ListView1_OLEDragOver(const QMimeData* data, int& effect);
    void ListView1_OLEDragDrop(const QMimeData* data);

private:
    static QStringList droppedPaths(const QMimeData* data);
    bool isDroppedFolder(const QString& path) const;
    bool listsItself(const QString& path) const;
    void addFolder(const QString& path);

    Platform& platform_;
    FileListModel& files_;
};
