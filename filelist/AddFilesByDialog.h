#pragma once

#include <QString>

class FileListModel;
class FileListWindow;
struct Platform;

// "Add Text File(s)": files chosen in the open-file dialog join the file list.
class AddFilesByDialog {
public:
    AddFilesByDialog(Platform& platform, FileListWindow& window, FileListModel& files)
        : platform_(platform), window_(window), files_(files) {}
    void PushButton1_Click();

private:
    void showMessage(const QString& text);

    Platform& platform_;
    FileListWindow& window_;
    FileListModel& files_;
};
