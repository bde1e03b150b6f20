/*
 * Chooses the resource folder by probing first the program file's folder and then the installed
 * folder below it. holdsResources accepts a folder as soon as any one of its marker entries
 * exists.
 */
#include "platform/system/ResourceFolder.h"

#include "platform/system/FileExists.h"
#include "platform/system/FileSystem.h"

#include <QDir>

namespace {

// Any one of them marks the folder: a user may have removed the others.
bool holdsResources(const FileSystem& files, const QString& folder) {
    const QChar sep = FileSystem::separator();
    for (const QString& name : {QStringLiteral("x") + sep + QStringLiteral("o.cjs"), QStringLiteral("HAND-M.CUR"),
                                QStringLiteral("drag.ico"), QStringLiteral("Samples")}) {
        if (FileExists(files, folder + sep + name)) return true;
    }
    return false;
}

} // namespace

QString findResourceFolder(const FileSystem& files, const QString& programFileFolder,
                           const QString& installedRelative) {
    // cleanPath drops "." and ".." parts and any trailing separator, so the folders returned below
    // come in that form.
    const QString beside = QDir::cleanPath(programFileFolder);
    if (holdsResources(files, beside)) return beside;
    const QString installed = QDir::cleanPath(beside + FileSystem::separator() + installedRelative);
    if (holdsResources(files, installed)) return installed;
    // With no markers in either place, the program file's folder is still returned.
    return beside;
}
