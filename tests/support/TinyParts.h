#pragma once

#include "platform/system/FileSystem.h"

#include <algorithm>
#include <string>

// Hands the file to the reader in parts of a few bytes, so that every line end meets a part's
// edge somewhere: CR and LF in different parts, a line spread over many parts. Streamed parts go
// through one buffer that is overwritten for the next part, as the platform's are.
class TinyParts : public FileSystem {
public:
    explicit TinyParts(std::size_t part) : part_(part) {}
    FileBytes readAll(const QString& path, const FilePartSink& arrived) const override {
        FileBytes whole = FileSystem::readAll(path);
        for (std::size_t at = 0; arrived && at < whole.size; at += part_)
            arrived(whole.data.get() + at, whole.data.get() + std::min(whole.size, at + part_));
        return whole;
    }
    std::size_t readParts(const QString& path, const FilePartSink& arrived) const override {
        const FileBytes whole = FileSystem::readAll(path);
        std::string reused(part_, '\0');
        for (std::size_t at = 0; at < whole.size; at += part_) {
            const std::size_t size = std::min(whole.size - at, part_);
            reused.assign(whole.data.get() + at, size);
            arrived(reused.data(), reused.data() + size);
            reused.assign(part_, '#');
        }
        return whole.size;
    }

private:
    std::size_t part_;
};
