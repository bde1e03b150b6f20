#pragma once

struct WindowParts;
class ResultsModel;

// "Save Results As New Text File".
class ResultSaver {
public:
    ResultSaver(WindowParts& parts, ResultsModel& results) : parts_(parts), results_(results) {}
    void PushButton4_Click();

private:
    WindowParts& parts_;
    ResultsModel& results_;
};
