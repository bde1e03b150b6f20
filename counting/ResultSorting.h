#pragma once

#include <QString>

class CountingWindow;
class ResultsModel;
struct Platform;

// "Sort Results From Highest To Lowest" and "... Lowest To Higest": the results list's sorted
// mode on the hidden key column.
class ResultSorting {
public:
    ResultSorting(Platform& platform, CountingWindow& window, ResultsModel& results)
        : platform_(platform), window_(window), results_(results) {}

    void PushButton6_Click();
    void PushButton7_Click();

private:
    void sort(const QString& location, Qt::SortOrder order);

    Platform& platform_;
    CountingWindow& window_;
    ResultsModel& results_;
};
