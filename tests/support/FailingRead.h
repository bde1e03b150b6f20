#pragma once

#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"

#include <algorithm>

// The real file system, but the read of one path fails with a device error once its first `handed`
// bytes (all of them, at most) were handed on in parts of 64 KB, either way of reading.
class FailingRead : public FileSystem {
public:
    FailingRead(QString path, std::size_t handed) : path_(std::move(path)), handed_(handed) {}
    FileBytes readAll(const QString& path, const FilePartSink& arrived) const override {
        if (path != path_) return FileSystem::readAll(path, arrived);
        const FileBytes bytes = FileSystem::readAll(path);
        constexpr std::size_t kPart = 1 << 16;
        const std::size_t handed = std::min(handed_, bytes.size);
        for (std::size_t at = 0; arrived && at < handed; at += kPart)
            arrived(bytes.data.get() + at, bytes.data.get() + std::min(handed, at + kPart));
        throw Failure(Failure::DeviceError);
    }
    std::size_t readParts(const QString& path, const FilePartSink& arrived) const override {
        if (path != path_) return FileSystem::readParts(path, arrived);
        readAll(path, arrived);
        return 0;
    }

private:
    QString path_;
    std::size_t handed_;
};
