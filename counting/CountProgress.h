#pragma once

#include "platform/system/ProgressWindow.h"

#include <cstdint>
#include <functional>
#include <memory>

class Dialogs;
class FileSystem;
class QString;

// How far a count is, shown in the "Counting" progress window once the count has run long enough,
// and whether the user cancelled it there. The sizes of the files are looked up only when the
// window first shows, so that a short count costs nothing more than before.
class CountProgress {
public:
    // `pathOf(i)` is the path of file-list row i (from 1) of `files` rows.
    CountProgress(Dialogs& dialogs, const FileSystem& fileSystem, int files, std::function<QString(int)> pathOf);
    ~CountProgress();
    CountProgress(const CountProgress&) = delete;
    CountProgress& operator=(const CountProgress&) = delete;

    // While file `index` is read: `bytesSoFar` of it have been handed on. False once the count is
    // cancelled. May process events, and so throw Events::ProgramEnding.
    bool reading(int index, std::uint64_t bytesSoFar);
    // File `index` is done (read, or failed), having handed on `bytes`. False once cancelled.
    bool fileDone(int index, std::uint64_t bytes);

    bool cancelled() const;

private:
    bool check(int filesDone, std::uint64_t bytesRead, int current);

    Dialogs& dialogs_;
    const FileSystem& fileSystem_;
    int files_;
    std::function<QString(int)> pathOf_;
    std::unique_ptr<ProgressWindow> window_;
    std::uint64_t bytesDone_ = 0;   // of the files done
    std::uint64_t bytesToRead_ = 0; // once the window has shown
    bool sized_ = false;
};
