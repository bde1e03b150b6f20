#pragma once

class ResultsModel;
struct Platform;

// The results list's "Clear List": every row goes, columns and sorted mode stay.
class ResultClearing {
public:
    ResultClearing(Platform& platform, ResultsModel& results) : platform_(platform), results_(results) {}
    void PushButton5_Click();

private:
    Platform& platform_;
    ResultsModel& results_;
};
