#pragma once

#include <QString>

struct WindowParts;
class FileListModel;
class Trap;

// "Add All Text File(s) In Folder": every file of one extension in a folder and below it.
class FolderScan {
public:
    FolderScan(WindowParts& parts, FileListModel& files) : parts_(parts), files_(files) {}
    void PushButton3_Click();

private:
    void addMatchingFiles(const QString& folder, const QString& pattern, Trap& trap);

    WindowParts& parts_;
    FileListModel& files_;
    QString lastFolder_; // where the folder browser opened last, kept between scans
};
