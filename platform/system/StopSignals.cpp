/*
 * Sets up the command-line program's handling of the stop signals. exitOnStop() installs one
 * handler for SIGINT, SIGTERM and SIGHUP that removes the unfinished files known to
 * UnfinishedFiles and then ends the process at once.
 */
#include "platform/system/StopSignals.h"

#include "platform/system/UnfinishedFiles.h"

#include <csignal>
#include <unistd.h>

namespace {

// Only async-signal-safe calls: unlink(2) inside removeAll, then _exit(2).
void stop(int signal) {
    UnfinishedFiles::removeAll();
    ::_exit(128 + signal);
}

} // namespace

namespace StopSignals {

void exitOnStop() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        // A signal found set to SIG_IGN is skipped. If the query itself fails, the handler is
        // installed anyway.
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = stop;
        // No other signal is blocked while the handler runs, since it never returns.
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace StopSignals
