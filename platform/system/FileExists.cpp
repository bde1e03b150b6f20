/*
 * Counts a path as existing when the file system reports a last-modified time for it. Any
 * exception at all, not only Failure, reads as "not there".
 */
#include "platform/system/FileExists.h"

#include "platform/system/FileSystem.h"

bool FileExists(const FileSystem& files, const QString& path) {
    try {
        return files.lastModified(path).has_value();
    } catch (...) {
        return false;
    }
}
