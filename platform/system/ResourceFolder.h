#pragma once

#include <QString>

class FileSystem;

// The folder the program looks its resources up in (the skin, the two pointer images, the sample
// folder): the folder of the program file when it holds any of them (the build tree, or a copy
// kept in one folder); else `installedRelative` taken from the program file's folder (an installed
// program keeps them under share/); else the program file's folder, where each resource is then
// missing and passed over as usual. Returned without "." or ".." parts and without a trailing
// separator, since sample paths made from it are stored. Never fails.
QString findResourceFolder(const FileSystem& files, const QString& programFileFolder, const QString& installedRelative);
