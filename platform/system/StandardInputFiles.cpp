#include "platform/system/StandardInputFiles.h"

namespace {
const QString kName = QStringLiteral("standard input");
} // namespace

FileBytes StandardInputFiles::readAll(const QString& path, const FilePartSink& arrived) const {
    if (path != QStringView(kPath)) return FileSystem::readAll(path, arrived);
    return readStandardInput(*this, kName, arrived);
}

std::size_t StandardInputFiles::readParts(const QString& path, const FilePartSink& arrived) const {
    if (path != QStringView(kPath)) return FileSystem::readParts(path, arrived);
    // Read whole: standard input is read once, and a pipe's size is not known before its end.
    return readStandardInput(*this, kName, arrived).size;
}
