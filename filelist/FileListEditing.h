#pragma once

struct WindowParts;

// Taking rows out of the file list: double-click, the Delete key and "Clear List". None of them
// acts while the window shows the hourglass.
class FileListEditing {
public:
    explicit FileListEditing(WindowParts& parts) : parts_(parts) {}

    void ListView1_DblClick();
    void ListView1_KeyDown(int keyCode, int shift);
    void PushButton8_Click();

private:
    void removeSelected();
    WindowParts& parts_;
};
