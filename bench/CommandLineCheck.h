#pragma once

#include <QString>

// The line-length check of the command line, run as a CI job runs it (the installed program's
// build, a process of its own, output to /dev/null), beside mawk doing the same job:
// `mawk 'length($0) > 100 { print FILENAME ":" FNR }'`. Each time is the best of two.
namespace CommandLineCheck {

struct Times {
    double program = 0;
    double mawk = 0;
};

// `--longer-than 100 --format locations` over `input`, in characters or in columns. In characters,
// the number of lines reported is checked against mawk's count of lines over 100 (ASCII input, CR
// LF taken off); either way the exit status must be 1.
Times locationsOverALimit(const QString& input, bool columns);

// The full count of `input` in the saved form (`--count FILE`), to standard output.
double fullCount(const QString& input);

} // namespace CommandLineCheck
