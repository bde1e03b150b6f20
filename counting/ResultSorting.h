#pragma once

#include <QString>

struct WindowParts;
class ResultsModel;

// "Sort Results From Highest To Lowest" and "... Lowest To Higest": the results list's sorted
// mode on the hidden key column.
class ResultSorting {
public:
    ResultSorting(WindowParts& parts, ResultsModel& results) : parts_(parts), results_(results) {}

    void PushButton6_Click();
    void PushButton7_Click();

private:
    void sort(const QString& location, Qt::SortOrder order);

    WindowParts& parts_;
    ResultsModel& results_;
};
