#pragma once

struct WindowParts;
class FileListModel;

// The sample files beside the program: recorded once at the first start, added by
// "Load Sample/Example Files".
class SampleFiles {
public:
    SampleFiles(WindowParts& parts, FileListModel& files) : parts_(parts), files_(files) {}

    // Start-up step: records the sample list when none is stored.
    void startUp();
    void PushButton9_Click();

private:
    WindowParts& parts_;
    FileListModel& files_;
};
