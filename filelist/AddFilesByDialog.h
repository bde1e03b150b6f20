#pragma once

#include <QString>

struct WindowParts;
class FileListModel;

// "Add Text File(s)": files chosen in the open-file dialog join the file list.
class AddFilesByDialog {
public:
    AddFilesByDialog(WindowParts& parts, FileListModel& files) : parts_(parts), files_(files) {}
    void PushButton1_Click();

private:
    void showMessage(const QString& text);

    WindowParts& parts_;
    FileListModel& files_;
};
