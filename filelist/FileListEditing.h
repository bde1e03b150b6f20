#pragma once

class FileListModel;
class FileListWindow;
struct Platform;

// Taking rows out of the file list: double-click, the Delete key and "Clear List". None of them
// acts while the window shows the hourglass.
class FileListEditing {
public:
    FileListEditing(Platform& platform, FileListWindow& window, FileListModel& files)
        : platform_(platform), window_(window), files_(files) {}

    void ListView1_DblClick();
    void ListView1_KeyDown(int keyCode, int shift);
    void PushButton8_Click();

private:
    void removeSelected();

    Platform& platform_;
    FileListWindow& window_;
    FileListModel& files_;
};
