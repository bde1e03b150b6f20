#pragma once

#include <QString>

struct WindowParts;
class ResultsModel;
class ResultFileWriter;
class Trap;

// "Save Results As New Text File": asks for a file and writes every row, in the order shown,
// as count, TAB, line, CR LF.
class ResultSaver {
public:
    ResultSaver(WindowParts& parts, ResultsModel& results) : parts_(parts), results_(results) {}
    void PushButton4_Click();

private:
    // Steps 132 to 138: true when every row was written to `file`, which is being saved as `path`.
    bool writeRows(Trap& trap, ResultFileWriter& file, const QString& path);

    WindowParts& parts_;
    ResultsModel& results_;
};
