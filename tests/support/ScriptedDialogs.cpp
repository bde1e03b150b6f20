/*
 * Each Dialogs call is recorded in calls_ as a Call of its kind, then answered from that kind's
 * queue through take. A Call stays marked scripted only when an answer was queued, or when the
 * call needs none, as an OK box or opening a folder. messages() and allScripted() read that record
 * back. openProgress gives its ScriptedProgress the shared calls_ and the index of its own Call,
 * so each later showing is appended there.
 */
#include "support/ScriptedDialogs.h"

#include "platform/system/FolderLauncher.h"
#include "support/ScriptedProgress.h"

namespace {
// Pops the oldest answer into out; on an empty queue out keeps the caller's default and false
// marks the call unscripted.
template <typename T> bool take(std::deque<T>& queue, T& out) {
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}
} // namespace

std::vector<Dialogs::Message> ScriptedDialogs::messages() const {
    std::vector<Message> shown;
    for (const Call& call : calls_)
        if (call.kind == Kind::Message) shown.push_back(call.message);
    return shown;
}

bool ScriptedDialogs::allScripted() const {
    for (const Call& call : calls_)
        if (!call.scripted) return false;
    return true;
}

Dialogs::Answer ScriptedDialogs::messageBox(const Message& message) {
    Call call{Kind::Message};
    call.message = message;
    // The default when nothing is queued is No for a YesNo question and Ok for any other box.
    Answer answer = message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    // An OK box needs no script: it has one answer. A question does.
    call.scripted = take(messages_, answer) || message.buttons == Buttons::Ok;
    calls_.push_back(call);
    // The call is recorded before the action runs, so the action already sees this box in calls().
    if (onMessage_) onMessage_(message);
    return answer;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    Call call{Kind::Input};
    call.prompt = prompt;
    call.title = title;
    call.proposed = proposed;
    QString answer;
    call.scripted = take(inputs_, answer);
    calls_.push_back(call);
    return answer;
}

QString ScriptedDialogs::openFiles(const OpenFileRequest& request) {
    Call call{Kind::OpenFiles};
    call.title = request.title;
    call.open = request;
    QStringList paths;
    call.scripted = take(opens_, paths);
    calls_.push_back(call);
    // The queued paths, or an empty list when none were queued, are formed into the answer within
    // request.bufferChars.
    return formatOpenFilesAnswer(paths, request.bufferChars);
}

QString ScriptedDialogs::saveFile(const SaveFileRequest& request) {
    Call call{Kind::SaveFile};
    call.title = request.title;
    call.save = request;
    QString path;
    call.scripted = take(saves_, path);
    calls_.push_back(call);
    return path;
}

QString ScriptedDialogs::browseForFolder(const QString& title, const QString& startFolder) {
    Call call{Kind::BrowseFolder};
    call.title = title;
    call.folder = startFolder;
    QString folder;
    call.scripted = take(folders_, folder);
    calls_.push_back(call);
    return folder;
}

// scripted keeps its default true here, so opening a folder never counts as unexpected.
void ScriptedDialogs::openFolder(const QString& folder) {
    Call call{Kind::OpenFolder};
    call.folder = folder;
    calls_.push_back(call);
    if (launchFolders_) FolderLauncher::open(folder);
}

std::unique_ptr<ProgressWindow> ScriptedDialogs::openProgress(const QString& title) {
    // Unscripted, every task is a short one: its window never shows.
    if (!onProgress_) return std::make_unique<ScriptedProgress>(calls_, SIZE_MAX, onProgress_);
    Call call{Kind::Progress};
    call.title = title;
    calls_.push_back(call);
    // An index rather than a reference into calls_, so it stays valid when later calls make the
    // vector grow.
    return std::make_unique<ScriptedProgress>(calls_, calls_.size() - 1, onProgress_);
}
