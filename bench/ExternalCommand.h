#pragma once

#include <QByteArray>
#include <QString>

// Runs a shell command line to its end and returns its wall time in seconds; throws
// std::runtime_error when it cannot be run or does not exit with 0.
double timeShellCommand(const QString& commandLine);

// Runs a shell command line to its end and returns what it wrote to its standard output; throws
// std::runtime_error when it cannot be run or does not exit with 0.
QByteArray shellCommandOutput(const QString& commandLine);
