#pragma once

#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ReplacementFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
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

// The real file system with chosen queries failing or answering otherwise, as a disk or a
// permission would make them (tests run as root, where chmod blocks nothing). Paths are matched
// after tidying, so "a/b/" and "a//b" name the same place.
class FaultyFileSystem : public FileSystem {
public:
    QHash<QString, int> attributeFailures;             // path -> failure number of attributes()
    QHash<QString, int> attributeValues;               // path -> attribute value reported instead
    QHash<QString, int> subFolderFailures;             // folder -> failure number of subFolderNames()
    QHash<QString, int> listingFailures;               // folder -> failure number of listNames(), listFiles()
    QHash<QString, int> creationFailures;              // folder -> failure number when a new file is made in it
    std::function<void(std::int64_t)> beforeEachWrite; // when set, saves go through InterruptedReplacement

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

    QStringList listNames(const QString& folder, const QString& pattern, bool includeFolders) const override {
        if (const auto failure = listingFailures.constFind(key(folder)); failure != listingFailures.cend())
            throw Failure(*failure);
        return FileSystem::listNames(folder, pattern, includeFolders);
    }

    // The listing's own attributes are left out for a file whose attributes() is faulted, so that the
    // fault reaches whoever asks for them.
    std::vector<ListedFile> listFiles(const QString& folder, const QString& pattern) const override {
        if (const auto failure = listingFailures.constFind(key(folder)); failure != listingFailures.cend())
            throw Failure(*failure);
        std::vector<ListedFile> listed = FileSystem::listFiles(folder, pattern);
        for (ListedFile& file : listed) {
            const QString path = key(folder + u'/' + file.name);
            if (attributeFailures.contains(path) || attributeValues.contains(path)) file.attributes.reset();
        }
        return listed;
    }

    std::unique_ptr<ReplacementFile> startReplacement(const QString& path) const override {
        const QString folder = key(QFileInfo(path).absolutePath());
        if (const auto failure = creationFailures.constFind(folder); failure != creationFailures.cend())
            throw Failure(*failure);
        if (beforeEachWrite) return std::make_unique<InterruptedReplacement>(path, beforeEachWrite);
        return FileSystem::startReplacement(path);
    }
};
