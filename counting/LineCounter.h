#pragma once

#include <QString>

class CountProgress;
class CountingWindow;
class LineFilter;
struct Platform;
class ResultsModel;
class FailureTrap;

// "Start Counting": every non-empty line of every listed file that passes the filter becomes a
// result row.
class LineCounter {
public:
    LineCounter(Platform& platform, CountingWindow& window, ResultsModel& results)
        : platform_(platform), window_(window), results_(results) {}

    void PushButton2_Click();
    bool IsCounting() const { return counting_; }

private:
    // Steps 114 and 116 for file-list row `index`, its rows added at step `rowsStep` (see addStep) by
    // `filter`; false once the count is cancelled.
    bool countFile(FailureTrap& trap, int index, const LineFilter& filter, int rowsStep, CountProgress& progress);
    // The filter as the window's options and texts stand now, with the compare mode chosen for the
    // count.
    LineFilter currentFilter(bool matchCase) const;
    // The line of the step that adds the rows under the chosen option.
    int addStep() const;

    Platform& platform_;
    CountingWindow& window_;
    ResultsModel& results_;
    bool counting_ = false;
};
