/*
 * Builds two parallel lists, full paths and shown names, from the FILE arguments and then from
 * each folder to walk. addFiles takes each argument as it stands. addFolder checks the folder and
 * walks it with the window's folder walk through StandardErrorDialogs, so that its reports reach
 * `tell`. It then lists each folder found once per extension and keeps each file that the folder
 * rules let join, once per path. Both lists only grow at their ends, in call order.
 */
#include "cli/CheckInputs.h"

#include "cli/StandardErrorDialogs.h"
#include "errors/FailureOf.h"
#include "filelist/paths/FolderWalk.h"
#include "filelist/paths/PathChecks.h"
#include "platform/system/FileSystem.h"
#include "platform/system/StandardInputFiles.h"

#include <QDir>
#include <QSet>

// Absolute when `given` starts with the separator, otherwise joined to the working folder; for
// example "src/../a.txt" in "/w" gives "/w/a.txt".
QString CheckInputs::fullPath(const QString& given, const QString& workingFolder) {
    const QChar sep = FileSystem::separator();
    return QDir::cleanPath(given.startsWith(sep) ? given : workingFolder + sep + given);
}

void CheckInputs::addFiles(const QStringList& given) {
    for (const QString& file : given) {
        if (file.isEmpty()) continue;
        if (file == QStringView(StandardInputFiles::kPath)) {
            paths_ << file;
            names_ << QStringLiteral("(standard input)");
            continue;
        }
        paths_ << fullPath(file, workingFolder_); // as the window's list takes them
        names_ << file;
    }
}

bool CheckInputs::addFolders(const QStringList& folders, const QStringList& extensions, const Tell& tell) {
    bool allRead = true;
    for (const QString& folder : folders)
        allRead = addFolder(folder, extensions, tell) && allRead;
    return allRead;
}

bool CheckInputs::addFolder(const QString& given, const QStringList& extensions, const Tell& tell) {
    const QChar sep = FileSystem::separator();
    const QString full = fullPath(given, workingFolder_);
    if (!IsFolder(files_, full)) {
        tell(Failure(Failure::PathNotFound).about(given).description() + QStringLiteral(" (76)"));
        return false;
    }
    // The walk and the listing are the folder scan's, its reports told on standard error.
    StandardErrorDialogs reports(tell);
    QStringList folders{full + sep};
    FolderWalk(reports, files_).GetSubDirectories2016(folders, true);
    bool allRead = !reports.told();
    QString shownFolder = given;
    // Trailing separators go, but a lone "/" stays: "src//" is shown as "src".
    while (shownFolder.size() > 1 && shownFolder.endsWith(sep))
        shownFolder.chop(1);
    // For "/w/src" and the file "/w/src/a/b.txt", below is 6, so the rest is "/a/b.txt" and the
    // name is "src/a/b.txt"; the root keeps its own separator.
    const qsizetype below = full.size() == 1 ? 0 : full.size(); // past the folder, at a separator
    QSet<QString> taken;
    for (const QString& entry : folders) {
        // Each folder from the walk ends in a separator, as the first one does.
        const QString folder = entry.chopped(1);
        for (const QString& extension : extensions) {
            std::vector<ListedFile> listed;
            const auto failure = failureOf([&] {
                aboutPath(folder, [&] { listed = listFilesWithAttributes(files_, folder, "*." + extension); });
            });
            if (failure) {
                tell(failure->description() + QStringLiteral(" (") + QString::number(failure->number()) + u')');
                allRead = false;
                continue;
            }
            for (const ListedFile& file : listed) {
                if (isTemporaryName(file.name)) continue;
                const QString path = NormalizePath(folder + sep + file.name);
                // Stays false when the check failed, so a refused file is told but not added.
                bool joins = false;
                if (const auto refused =
                        failureOf([&] { aboutPath(path, [&] { joins = joinsFromFolder(files_, path, file); }); })) {
                    tell(refused->description() + QStringLiteral(" (") + QString::number(refused->number()) + u')');
                    allRead = false;
                }
                // A file of two of the extensions (or of * and one) is read once.
                if (!joins || taken.contains(path)) continue;
                taken.insert(path);
                paths_ << path;
                const QString rest = path.mid(below);
                names_ << (shownFolder == QStringView(u"/") ? rest : shownFolder + rest);
            }
        }
    }
    return allRead;
}
