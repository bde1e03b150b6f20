#pragma once

#include "platform/system/FileSystem.h"

// The file system, with "-" read as the program's standard input (a pipe, a terminal or a file),
// for the count from the command line: `git diff | quorrelin --count -`.
class StandardInputFiles : public FileSystem {
public:
    static constexpr char16_t kPath[] = u"-";

    FileBytes readAll(const QString& path, const FilePartSink& arrived = {}) const override;
    std::size_t readParts(const QString& path, const FilePartSink& arrived) const override;
};

// The program's standard input read to its end, as FileSystem::readAll reads a file that reports no
// size; failures name `name`.
FileBytes readStandardInput(const FileSystem& files, const QString& name, const FilePartSink& arrived = {});
