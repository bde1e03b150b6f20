#pragma once

#include <QString>
#include <QStringList>

class FileListModel;
class FileListWindow;
struct Platform;
class FailureTrap;

// "Add All Text File(s) In Folder": every file of one extension in a folder and below it.
class FolderScan {
public:
    FolderScan(Platform& platform, FileListWindow& window, FileListModel& files)
        : platform_(platform), window_(window), files_(files) {}
    void PushButton3_Click();

private:
    void addMatchingFiles(const QString& folder, const QString& pattern, FailureTrap& trap, QStringList& adding);
    void showAdded(QStringList& adding);

    Platform& platform_;
    FileListWindow& window_;
    FileListModel& files_;
    QString lastFolder_; // where the folder browser opened last, kept between scans
};
