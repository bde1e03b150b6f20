#include "filelist/CommandLineFiles.h"

#include "filelist/FileListModel.h"
#include "filelist/PathChecks.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/WindowParts.h"

#include <QDir>

void CommandLineFiles::add(const QStringList& paths, const QString& workingFolder) {
    const FileSystem& files = parts_.platform.files;
    const QChar sep = FileSystem::separator();
    for (const QString& given : paths) {
        if (given.isEmpty()) continue; // an empty argument names nothing, not the working folder
        // Doubled separators and "." and ".." parts go, so the row shows the path as a user reads it.
        const QString path = QDir::cleanPath(given.startsWith(sep) ? given : workingFolder + sep + given);
        if (HasBadFileName(files, path))
            refuse(path, QStringLiteral("it was not found"));
        else if (IsFolder(files, path))
            refuse(path, QStringLiteral("it is a folder"));
        else
            files_.append(path);
    }
}

void CommandLineFiles::refuse(const QString& path, const QString& reason) {
    Dialogs::Message message;
    message.text = path + QStringLiteral("\r\rwas not added because ") + reason + u'.';
    message.title = parts_.applicationTitle;
    message.buttons = Dialogs::Buttons::Ok;
    message.icon = Dialogs::Icon::None;
    parts_.platform.dialogs.messageBox(message);
}
