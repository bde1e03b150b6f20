#pragma once

#include <QString>

class FileSystem;

// True when the last-modified time of the path can be read; shows nothing, never fails.
bool FileExists(const FileSystem& files, const QString& path);
