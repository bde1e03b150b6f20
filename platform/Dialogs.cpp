/*
 * Message helpers over messageBox, and the open-files answer as one NUL-separated string checked
 * against the caller's buffer.
 */
#include "platform/Dialogs.h"

#include "platform/Failure.h"

#include <QFileInfo>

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
    // Any answer but Yes gives false.
    return messageBox(message) == Answer::Yes;
}

QString Dialogs::formatOpenFilesAnswer(const QStringList& paths, int bufferChars) {
    if (paths.isEmpty())
        return {};
    QString answer;
    if (paths.size() == 1) {
        answer = paths.front();
    } else {
        // Several paths give the first path's folder, then each bare name after a NUL: "/d/a.txt"
        // and "/d/b.txt" make 14 characters, so a buffer of 15 fails and 16 passes.
        answer = QFileInfo(paths.front()).path();
        for (const QString& path : paths)
            answer += QChar(u'\0') + QFileInfo(path).fileName();
    }
    // The buffer also holds a NUL after the last name and the final NUL of the list.
    if (answer.size() + 2 > bufferChars)
        throw Failure(Failure::BufferTooSmall);
    return answer;
}
