#pragma once

#include <QString>

// Runs a shell command line to its end and returns its wall time in seconds; throws
// std::runtime_error when it cannot be run or does not exit with 0.
double timeShellCommand(const QString& commandLine);
