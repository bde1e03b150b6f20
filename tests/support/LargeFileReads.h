#pragma once

#include "platform/system/FileSystem.h"

// Reads as large files are read, in parts of `part` bytes whatever the file's size: whole, by two
// threads into one buffer; streamed, by a reader thread ahead of the sink.
class LargeFileReads : public FileSystem {
public:
    explicit LargeFileReads(std::size_t part) : part_(part) {}
    FileBytes readAll(const QString& path, const FilePartSink& arrived) const override {
        return readAllConcurrently(path, part_, arrived);
    }
    std::size_t readParts(const QString& path, const FilePartSink& arrived) const override {
        return readPartsAhead(path, part_, arrived);
    }

private:
    std::size_t part_;
};
