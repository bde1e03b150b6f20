#pragma once

#include <QString>

struct WindowParts;

// "Sort Results From Highest To Lowest" and "... Lowest To Higest": the results list's sorted
// mode on the hidden key column.
class ResultSorting {
public:
    explicit ResultSorting(WindowParts& parts) : parts_(parts) {}

    void PushButton6_Click();
    void PushButton7_Click();

private:
    void sort(const QString& location, int order);
    WindowParts& parts_;
};
