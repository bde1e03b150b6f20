#include "platform/system/Dialogs.h"

#include "platform/system/Failure.h"

#include <QFileInfo>

namespace {

bool holds(const QString& folder, const QString& path) {
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// The deepest folder that holds every path: their own folder when they share one.
QString sharedFolder(const QStringList& paths) {
    QString folder = QFileInfo(paths.front()).path();
    for (const QString& path : paths) {
        while (!holds(folder, path)) {
            const QString parent = QFileInfo(folder).path();
            if (parent == folder) return {}; // only paths on different drives share no folder
            folder = parent;
        }
    }
    return folder;
}

} // namespace

void Dialogs::tell(const QString& text, const QString& title, Icon icon) {
    Message message;
    message.text = text;
    message.title = title;
    message.icon = icon;
    messageBox(message);
}

bool Dialogs::ask(const QString& question, const QString& title) {
    Message message;
    message.text = question;
    message.title = title;
    message.buttons = Buttons::YesNo;
    message.defaultButton = Answer::Yes;
    return messageBox(message) == Answer::Yes;
}

QString Dialogs::formatOpenFilesAnswer(const QStringList& paths, int bufferChars) {
    if (paths.isEmpty()) return {};
    QString answer;
    if (paths.size() == 1) {
        answer = paths.front();
    } else {
        // Files from several folders (typed full paths, a "Recent" view) keep their own folders:
        // each name is its path below the folder they share.
        answer = sharedFolder(paths);
        const qsizetype below = answer.isEmpty() ? 0 : answer.endsWith(u'/') ? answer.size() : answer.size() + 1;
        for (const QString& path : paths)
            answer += QChar(u'\0') + path.mid(below);
    }
    // The buffer also holds a NUL after the last name and the final NUL of the list.
    if (answer.size() + 2 > bufferChars) throw Failure(Failure::BufferTooSmall);
    return answer;
}
