#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class ProgressWindow;

// Everything modal the program shows goes through this interface: the Qt implementation for the
// program, a scripted one for tests, so that every text, title, icon and button is checked.
class Dialogs {
public:
    enum class Buttons { Ok, YesNo };
    enum class Icon { None, Exclamation };
    enum class Answer { Ok, Yes, No };

    struct Message {
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        Answer defaultButton = Answer::Ok; // Yes for a Yes/No question unless told otherwise
    };

    // Open-file dialog settings as the program gives them.
    struct OpenFileRequest {
        QString title;
        QString filter; // "Display|pattern|" entries
        int flags = 0;
        int bufferChars = 0; // room for folder, names and their NUL separators
    };

    struct SaveFileRequest {
        QString title;
        QString filter;
        int flags = 0;
    };

    virtual ~Dialogs() = default;

    // Shows a message box; Esc or closing a Yes/No box answers No.
    virtual Answer messageBox(const Message& message) = 0;

    // The program's two kinds of box, built in this one place: a message with OK alone (no icon
    // unless told), and a Yes/No question with Yes as the default button, true for Yes.
    void tell(const QString& text, const QString& title, Icon icon = Icon::None);
    bool ask(const QString& question, const QString& title);

    // An input box; the empty text on Cancel.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& proposed) = 0;

    // The chosen file as one full path, or for several the folder, then each name, separated by
    // NUL characters; the empty text on Cancel. Files chosen from several folders give the folder
    // they share and each one's path below it, so that folder, separator and name lead to each
    // file. Fails with 20476 when the names do not fit the buffer.
    virtual QString openFiles(const OpenFileRequest& request) = 0;

    // The chosen full path, or the empty text on Cancel. Asks no overwrite question of its own.
    virtual QString saveFile(const SaveFileRequest& request) = 0;

    // A folder chosen in the folder browser, opening at `startFolder`; the empty text on Cancel.
    virtual QString browseForFolder(const QString& title, const QString& startFolder) = 0;

    // Opens the folder in the desktop's file manager. Fails, naming the folder, with 76 when it is not
    // there or 53 when no file manager could be started (see FolderLauncher).
    virtual void openFolder(const QString& folder) = 0;

    // The progress window of a task that starts now, titled `title`; it shows once the task has
    // run long enough (see ProgressWindow) and closes when dropped.
    virtual std::unique_ptr<ProgressWindow> openProgress(const QString& title) = 0;

    // The open-file answer in the original form for the chosen paths, as openFiles describes it.
    // Fails with 20476 when folder, names and separators do not fit in `bufferChars`.
    static QString formatOpenFilesAnswer(const QStringList& paths, int bufferChars);
};
