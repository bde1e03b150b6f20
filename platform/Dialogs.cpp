#include "platform/Dialogs.h"

#include "platform/Failure.h"

#include <QFileInfo>

QString Dialogs::formatOpenFilesAnswer(const QStringList& paths, int bufferChars) {
    if (paths.isEmpty())
        return {};
    QString answer;
    if (paths.size() == 1) {
        answer = paths.front();
    } else {
        answer = QFileInfo(paths.front()).path();
        for (const QString& path : paths)
            answer += QChar(u'\0') + QFileInfo(path).fileName();
    }
    // The buffer also holds a NUL after the last name and the final NUL of the list.
    if (answer.size() + 2 > bufferChars)
        throw Failure(Failure::BufferTooSmall);
    return answer;
}
