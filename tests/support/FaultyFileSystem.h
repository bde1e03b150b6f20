#pragma once

#include "platform/Failure.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"

#include <QDir>
#include <QHash>
#include <memory>

// A file being saved on a disk that fails once `room` bytes have gone to it: every write after
// that fails with `failure` (61 disk full, 57 device error). What was written before is real.
class FailingWrites : public ReplacingFile {
public:
    FailingWrites(std::unique_ptr<ReplacingFile> file, int failure, std::size_t room)
        : file_(std::move(file)), failure_(failure), room_(room) {}
    void write(const char* bytes, std::size_t size) override {
        if (size > room_) throw Failure(failure_);
        room_ -= size;
        file_->write(bytes, size);
    }
    void startWriteBack(std::int64_t offset, std::int64_t length) override { file_->startWriteBack(offset, length); }
    void commit() override { file_->commit(); }

private:
    std::unique_ptr<ReplacingFile> file_;
    int failure_;
    std::size_t room_;
};

// The real file system with chosen queries failing or answering otherwise, as a disk or a
// permission would make them (tests run as root, where chmod blocks nothing). Paths are matched
// after tidying, so "a/b/" and "a//b" name the same place.
class FaultyFileSystem : public FileSystem {
public:
    QHash<QString, int> attributeFailures; // path -> failure number of attributes()
    QHash<QString, int> attributeValues;   // path -> attribute value reported instead
    QHash<QString, int> subFolderFailures; // folder -> failure number of subFolderNames()
    QHash<QString, int> listingFailures;   // folder -> failure number of listNames()
    int writeFailure = 0;                  // failure number of a save's writes once the room is used up
    std::size_t writeRoom = 0;

    static QString key(const QString& path) { return QDir::cleanPath(path); }

    int attributes(const QString& path) const override {
        if (const auto failure = attributeFailures.constFind(key(path)); failure != attributeFailures.cend())
            throw Failure(*failure);
        if (const auto value = attributeValues.constFind(key(path)); value != attributeValues.cend()) return *value;
        return FileSystem::attributes(path);
    }

    QStringList subFolderNames(const QString& folder) const override {
        if (const auto failure = subFolderFailures.constFind(key(folder)); failure != subFolderFailures.cend())
            throw Failure(*failure);
        return FileSystem::subFolderNames(folder);
    }

    std::unique_ptr<ReplacingFile> replacingFile(const QString& path) const override {
        std::unique_ptr<ReplacingFile> file = FileSystem::replacingFile(path);
        if (writeFailure == 0) return file;
        return std::make_unique<FailingWrites>(std::move(file), writeFailure, writeRoom);
    }

    QStringList listNames(const QString& folder, const QString& pattern, bool includeFolders) const override {
        if (const auto failure = listingFailures.constFind(key(folder)); failure != listingFailures.cend())
            throw Failure(*failure);
        return FileSystem::listNames(folder, pattern, includeFolders);
    }
};
