#pragma once

#include "platform/Failure.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QHash>

// The real file system with chosen queries failing or answering otherwise, as a disk or a
// permission would make them (tests run as root, where chmod blocks nothing). Paths are matched
// after tidying, so "a/b/" and "a//b" name the same place.
class FaultyFileSystem : public FileSystem {
public:
    QHash<QString, int> attributeFailures; // path -> failure number of attributes()
    QHash<QString, int> attributeValues;   // path -> attribute value reported instead
    QHash<QString, int> subFolderFailures; // folder -> failure number of subFolderNames()
    QHash<QString, int> listingFailures;   // folder -> failure number of listNames()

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
};
