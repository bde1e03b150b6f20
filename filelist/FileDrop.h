#pragma once

class QMimeData;
struct WindowParts;
class FileListModel;

// Files and folders dropped from the file manager onto the file list.
class FileDrop {
public:
    FileDrop(WindowParts& parts, FileListModel& files) : parts_(parts), files_(files) {}

    void ListView1_OLEDragOver(const QMimeData* data, int& effect);
    void ListView1_OLEDragDrop(const QMimeData* data);

private:
    WindowParts& parts_;
    FileListModel& files_;
};
