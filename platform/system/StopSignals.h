#pragma once

// The signals that stop the program from outside: Ctrl+C (SIGINT), kill (SIGTERM) and a closed
// terminal or a logout (SIGHUP). For the count from the command line, which has no event loop to
// hear them in: on one of them the unfinished files are removed (see UnfinishedFiles) and the
// program ends at once with status 128 + the signal's number, as shells expect (130 for Ctrl+C).
// A signal the program was started with ignored (as by nohup) stays ignored.
namespace StopSignals {

void exitOnStop();

} // namespace StopSignals
