#pragma once

#include <exception>

// Letting the window handle pending events in the middle of a command, and ending the program
// from inside such a pause: once the window is closed, the paused command must not resume, so
// `process` throws ProgramEnding, which unwinds the command up to its handler's guard.
namespace Events {

struct ProgramEnding : std::exception {
    const char* what() const noexcept override { return "the program is ending"; }
};

// Handles pending events; throws ProgramEnding once the program has been asked to end.
void process();

// Marks the program as ending; every later `process` throws.
void requestEnd();
bool ending();

// For tests that run several windows in one process.
void resetForTests();

} // namespace Events
