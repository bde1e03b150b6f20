#pragma once

#include <QString>

class CountingWindow;
class ResultsModel;
struct Platform;
class ResultFileWriter;
class FailureTrap;

// "Save Results As New Text File": asks for a file and writes every row, in the order shown,
// as count, TAB, line, CR LF.
class ResultSaver {
public:
    ResultSaver(Platform& platform, CountingWindow& window, ResultsModel& results)
        : platform_(platform), window_(window), results_(results) {}
    void PushButton4_Click();

private:
    // Steps 132 to 136: true when every row was written to `file`, which is being saved as `path`.
    bool writeRows(FailureTrap& trap, ResultFileWriter& file, const QString& path);

    Platform& platform_;
    CountingWindow& window_;
    ResultsModel& results_;
};
