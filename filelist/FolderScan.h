#pragma once

struct WindowParts;
class FileListModel;

// "Add All Text File(s) In Folder": every file of one extension in a folder and below it.
class FolderScan {
public:
    FolderScan(WindowParts& parts, FileListModel& files) : parts_(parts), files_(files) {}
    void PushButton3_Click();

private:
    WindowParts& parts_;
    FileListModel& files_;
};
