#pragma once

#include "platform/system/ReplacementFile.h"

#include <cstdint>
#include <functional>

// A real replacement file whose every write first calls `interrupt` with the bytes written so far,
// so that a test can fill the disk or close the window half-way through a save.
class InterruptedReplacement : public ReplacementFile {
public:
    InterruptedReplacement(const QString& target, std::function<void(std::int64_t)> interrupt)
        : ReplacementFile(target), interrupt_(std::move(interrupt)) {}

    void write(const char* bytes, std::size_t size) override {
        interrupt_(written_);
        ReplacementFile::write(bytes, size);
        written_ += static_cast<std::int64_t>(size);
    }

private:
    std::function<void(std::int64_t)> interrupt_;
    std::int64_t written_ = 0;
};
