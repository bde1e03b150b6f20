#pragma once

#include <cstdint>

// The window a long task shows how far it is in, with a Cancel button. It opens only once the task
// has run long enough to need it (a short task looks as if there were none), and while it shows,
// only it takes input: the window behind it repaints but runs no handler. Closing it ends nothing
// by itself; it goes when its owner drops it.
class ProgressWindow {
public:
    struct Progress {
        int filesDone = 0;
        int files = 0;
        std::uint64_t bytesRead = 0;
        std::uint64_t bytesToRead = 0;
    };

    virtual ~ProgressWindow() = default;

    // Whether show() is due now: the task has run long enough and the last showing is a moment ago.
    // Cheap, so that a task can ask after every part of its work.
    virtual bool due() = 0;
    // Shows `progress` and handles the events that wait meanwhile (see Events::process: throws
    // ProgramEnding once the program has been asked to end).
    virtual void show(const Progress& progress) = 0;
    // Whether the user asked to cancel (the Cancel button, Esc, or closing the progress window).
    virtual bool cancelled() const = 0;
};
