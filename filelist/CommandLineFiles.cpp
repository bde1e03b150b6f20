/*
 * Adds startup paths one by one. Each is made absolute against the working folder and cleaned,
 * then checked in turn for UTF-8 faithfulness, for being found and for being a folder. The first
 * failed check refuses the path with a message naming it; a path that passes all three is
 * appended.
 */
#include "filelist/CommandLineFiles.h"

#include "filelist/FileListModel.h"
#include "filelist/FileListWindow.h"
#include "filelist/paths/PathChecks.h"
#include "platform/system/Dialogs.h"
#include "platform/system/FileSystem.h"
#include "platform/system/NativeText.h"
#include "platform/system/Platform.h"

#include <QDir>

void CommandLineFiles::add(const QStringList& paths, const QString& workingFolder) {
    const FileSystem& files = platform_.files;
    const QChar sep = FileSystem::separator();
    for (const QString& given : paths) {
        if (given.isEmpty()) continue; // an empty argument names nothing, not the working folder
        // Doubled separators and "." and ".." parts go, so the row shows the path as a user reads it.
        const QString path = QDir::cleanPath(given.startsWith(sep) ? given : workingFolder + sep + given);
        if (!NativeText::isFaithful(path))
            refuse(path, QStringLiteral("its name holds bytes that are not UTF-8 (shown as \\xHH)"));
        else if (HasBadFileName(files, path))
            refuse(path, QStringLiteral("it was not found"));
        else if (IsFolder(files, path))
            refuse(path, QStringLiteral("it is a folder"));
        else
            files_.append(path);
    }
}

void CommandLineFiles::refuse(const QString& path, const QString& reason) {
    // NativeText::shown names the path in the message even when its bytes are not UTF-8.
    platform_.dialogs.tell(NativeText::shown(path) + QStringLiteral("\r\rwas not added because ") + reason + u'.',
                           window_.applicationTitle());
}
