#pragma once

#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ReplacementFile.h"
#include "support/InterruptedReplacement.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <functional>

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
