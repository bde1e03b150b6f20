#pragma once

#include <QString>

struct WindowParts;
class LineFilter;
class ResultsModel;
class Trap;

// "Start Counting": every non-empty line of every listed file that passes the filter becomes a
// result row.
class LineCounter {
public:
    LineCounter(WindowParts& parts, ResultsModel& results) : parts_(parts), results_(results) {}

    void PushButton2_Click();
    bool IsCounting() const { return counting_; }

private:
    // Steps 114 to 150 for file-list row `index`.
    void countFile(Trap& trap, int index, bool matchCase);
    // The filter as the options and texts stand now, with the compare mode chosen for the count.
    LineFilter currentFilter(bool matchCase) const;
    // The line of the step that adds the rows under the chosen option.
    int addStep() const;

    WindowParts& parts_;
    ResultsModel& results_;
    bool counting_ = false;
};
