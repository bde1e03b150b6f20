#pragma once

struct WindowParts;
class FileListModel;

// "Add Text File(s)": files chosen in the open-file dialog join the file list.
class AddFilesByDialog {
public:
    AddFilesByDialog(WindowParts& parts, FileListModel& files) : parts_(parts), files_(files) {}
    void PushButton1_Click();

private:
    WindowParts& parts_;
    FileListModel& files_;
};
