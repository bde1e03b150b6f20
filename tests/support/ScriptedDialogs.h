#pragma once

#include "platform/system/Dialogs.h"
#include "platform/system/ProgressWindow.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Dialogs for tests: every call is recorded, and each answer comes from a script. A call for
// which no answer was scripted gets the harmless one (OK, No, empty text) and is marked
// unexpected, so a test can assert that nothing was asked that it did not plan for.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, Input, OpenFiles, SaveFile, BrowseFolder, OpenFolder, Progress };

    struct Call {
        explicit Call(Kind what) : kind(what) {}
        Kind kind;
        Message message;                             // Message
        QString prompt;                              // Input
        QString title;                               // Input, OpenFiles, SaveFile, BrowseFolder
        QString proposed;                            // Input
        OpenFileRequest open;                        // OpenFiles
        SaveFileRequest save;                        // SaveFile
        QString folder;                              // BrowseFolder start folder, OpenFolder folder
        std::vector<ProgressWindow::Progress> shown; // Progress: each showing, in order
        bool scripted = true;
    };

    // Answers, taken in order by the calls of their kind.
    void answerMessage(Answer answer) { messages_.push_back(answer); }
    void answerInput(const QString& text) { inputs_.push_back(text); }
    // The paths the user picks; the answer is formed (and may overflow) as the real dialog's.
    void answerOpenFiles(const QStringList& paths) { opens_.push_back(paths); }
    void answerSaveFile(const QString& path) { saves_.push_back(path); }
    void answerBrowseFolder(const QString& folder) { folders_.push_back(folder); }

    // Runs while a message box is open (for example to act on the window meanwhile).
    void whileMessageShows(std::function<void(const Message&)> action) { onMessage_ = std::move(action); }
    // Once this is set, a progress window shows at every chance (no waiting for a long task) and
    // this runs at each showing, answering whether the user cancels there. Unset, no progress
    // window ever shows, as for short tasks.
    void whileProgressShows(std::function<bool(const ProgressWindow::Progress&)> action) {
        onProgress_ = std::move(action);
    }

    // From now on Open Containing Folder goes to the real launcher (see FolderLauncher) after it is
    // recorded; otherwise it is only recorded, so that no test opens a file manager by chance.
    void launchFoldersForReal() { launchFolders_ = true; }

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Message> messages() const;
    bool allScripted() const;
    void clear() { calls_.clear(); }

    Answer messageBox(const Message& message) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    QString openFiles(const OpenFileRequest& request) override;
    QString saveFile(const SaveFileRequest& request) override;
    QString browseForFolder(const QString& title, const QString& startFolder) override;
    void openFolder(const QString& folder) override;
    std::unique_ptr<ProgressWindow> openProgress(const QString& title) override;

private:
    std::vector<Call> calls_;
    std::deque<Answer> messages_;
    std::deque<QString> inputs_;
    std::deque<QStringList> opens_;
    std::deque<QString> saves_;
    std::deque<QString> folders_;
    std::function<void(const Message&)> onMessage_;
    std::function<bool(const ProgressWindow::Progress&)> onProgress_;
    bool launchFolders_ = false;
};
