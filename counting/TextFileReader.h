#pragma once

#include "counting/TextFileLines.h"

#include <QString>

class FileSystem;

// Reads one whole file as lines of the program's code page. Fails, as the platform does, with
// 53 (no such file), 76 (no such folder), 70 (no permission), 75 (a folder, pipe, device or
// anything but a regular file: never waited on), 7 (too large for memory), or 6 (overflow: 2^31
// lines or more, or a line longer than a count can hold).
TextFileLines ReadTextFileLines(const FileSystem& files, const QString& path);
