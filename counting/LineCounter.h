#pragma once

struct WindowParts;
class ResultsModel;

// "Start Counting": every non-empty line of every listed file that passes the filter becomes a
// result row.
class LineCounter {
public:
    LineCounter(WindowParts& parts, ResultsModel& results) : parts_(parts), results_(results) {}

    void PushButton2_Click();
    bool IsCounting() const { return counting_; }

private:
    WindowParts& parts_;
    ResultsModel& results_;
    bool counting_ = false;
};
