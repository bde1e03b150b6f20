#include "filelist/FileDrop.h"

#include "errors/HandlerGuard.h"
#include "filelist/FileListModel.h"
#include "filelist/paths/FolderWalk.h"
#include "filelist/paths/PathChecks.h"
#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "platform/system/NativeText.h"
#include "platform/system/Platform.h"

#include <QMimeData>
#include <QUrl>

namespace {
const QString kHandler = QStringLiteral("ListView1_OLEDragDrop");
} // namespace

// The file manager's file list arrives as URLs; only local files count. A path's bytes come
// percent-encoded: taken as they are (see NativeText), since decoding them as UTF-8 would turn a
// name that is not UTF-8 into the name of another file.
QStringList FileDrop::droppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        if (!url.host().isEmpty()) {
            paths << url.toLocalFile(); // a network share's path, as Qt makes it
            continue;
        }
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        paths << NativeText::decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    return paths;
}

void FileDrop::ListView1_OLEDragOver(const QMimeData* data, int& effect) {
    if (droppedPaths(data).isEmpty()) effect = 0;
}

void FileDrop::ListView1_OLEDragDrop(const QMimeData* data) {
    // Each path on its own: one that fails is reported once, naming it, and the rest still come.
    for (const QString& path : droppedPaths(data)) {
        guardHandlerPart(platform_.dialogs, kHandler, [&] {
            aboutPath(path, [&] {
                requireFaithfulName(path);
                if (isDroppedFolder(path))
                    addFolder(path);
                else
                    files_.append(path); // a dropped file is taken as it is, untested
            });
        });
    }
}

// A folder when its attributes carry the directory bit and its parent's listing shows it. The
// attribute query of a path that vanished fails, and that path is reported and not added.
// The listing is only asked for folders: for many dropped files it would read the same parent
// folder again and again, and it could not turn a file into a folder.
bool FileDrop::isDroppedFolder(const QString& path) const {
    const bool directory = (platform_.files.attributes(path) & FileAttribute::Directory) != 0;
    return directory && listsItself(path);
}

// Whether the listing of the path's parent, folders included, shows the path's own name.
bool FileDrop::listsItself(const QString& path) const {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(FileSystem::separator()))
        trimmed.chop(1);
    const qsizetype cut = trimmed.lastIndexOf(FileSystem::separator());
    if (trimmed == FileSystem::separator()) return true; // the root is in no listing, but it is always there
    if (cut < 0) return false;
    const QString parent = cut == 0 ? QString(FileSystem::separator()) : trimmed.left(cut);
    const QString name = trimmed.mid(cut + 1);
    try {
        return platform_.files.listNames(parent, name, true).contains(name);
    } catch (const Failure&) {
        return false;
    }
}

void FileDrop::addFolder(const QString& path) {
    const FileSystem& files = platform_.files;
    QStringList folders{path + FileSystem::separator()};
    QStringList unfaithful;
    FolderWalk(platform_.dialogs, files).GetSubDirectories2016(folders, true);
    for (const QString& entry : folders) {
        const QString folder = entry.chopped(1);
        // A folder of the tree whose files cannot be listed is reported, naming it; the others still come.
        guardHandlerPart(platform_.dialogs, kHandler, [&] {
            // As in the folder scan: the listing's own status of each file decides, and a folder's
            // files join the list in one insertion; those found before a failure come before its report.
            QStringList adding;
            try {
                for (const ListedFile& file :
                     aboutPath(folder, [&] { return listFilesWithAttributes(files, folder, QStringLiteral("*.*")); })) {
                    if (isTemporaryName(file.name)) continue;
                    const QString filePath = folder + FileSystem::separator() + file.name;
                    if (!NativeText::isFaithful(filePath)) {
                        unfaithful << filePath;
                        continue;
                    }
                    if (aboutPath(filePath, [&] { return joinsFromFolder(files, filePath, file); }))
                        adding << NormalizePath(filePath);
                }
            } catch (...) {
                files_.append(adding);
                throw;
            }
            files_.append(adding);
        });
    }
    // Each file the window cannot hold is reported on its own, after the files that came.
    for (const QString& filePath : unfaithful)
        guardHandlerPart(platform_.dialogs, kHandler, [&] { requireFaithfulName(filePath); });
}
