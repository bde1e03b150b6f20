#pragma once

#include <QString>
#include <QStringList>

class QMimeData;
struct WindowParts;
class FileListModel;

// Files and folders dropped from the file manager onto the file list. A dropped file is added as
// it came; a dropped folder is walked and its files of every extension are added.
class FileDrop {
public:
    FileDrop(WindowParts& parts, FileListModel& files) : parts_(parts), files_(files) {}

    // Anything but local file paths cannot be dropped: the effect becomes 0.
    void ListView1_OLEDragOver(const QMimeData* data, int& effect);
    void ListView1_OLEDragDrop(const QMimeData* data);

private:
    static QStringList droppedPaths(const QMimeData* data);
    bool isDroppedFolder(const QString& path) const;
    bool listsItself(const QString& path) const;
    void addFolder(const QString& path);

    WindowParts& parts_;
    FileListModel& files_;
};
