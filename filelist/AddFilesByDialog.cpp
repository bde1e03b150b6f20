/*
 * Runs the add-files command as numbered trapped steps. It fills an open-file request, shows the
 * dialog, splits the answer on NUL characters and appends each accepted path to the model. One
 * part is a single full path; more parts are a folder followed by names. A buffer-too-small
 * failure is intercepted, replaced by a hint and ends the command. Any other failure is reported
 * with its step number, and the command goes on with its next step.
 */
#include "filelist/AddFilesByDialog.h"

#include "errors/FailureTrap.h"
#include "errors/Locations.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListWindow.h"
#include "filelist/paths/PathChecks.h"
#include "platform/system/DialogChoice.h"
#include "platform/system/Dialogs.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Platform.h"

namespace {

// Read-only box ticked, multiple selection, explorer style, long names.
constexpr int kOpenFlags = 0x280201;
// This is the name buffer's size in characters. A selection whose names do not fit fails with
// BufferTooSmall, which the interceptor below handles.
constexpr int kNameBufferChars = 30000;

} // namespace

void AddFilesByDialog::PushButton1_Click() {
    Dialogs& dialogs = platform_.dialogs;
    FailureTrap trap(dialogs, Locations::PushButton1);
    // More names than the dialog's buffer holds: point the user to the folder scan instead.
    trap.setInterceptor([&](const Failure& failure) {
        if (failure.number() != Failure::BufferTooSmall) return false;
        showMessage(QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the \"Add All\" "
                                   "button."));
        return true;
    });

    Dialogs::OpenFileRequest request;
    request.bufferChars = kNameBufferChars;
    QString answer; // the dialog's file name, in and out
    trap.step(102, [&] { answer.clear(); });
    trap.step(104, [&] { request.flags = kOpenFlags; });
    trap.step(106, [&] { request.title = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"); });
    trap.step(108, [&] { request.filter = QStringLiteral("All Files (*.*)|*.*|"); });
    trap.step(110, [&] { answer = dialogs.openFiles(request); });
    // The command stops here once the interceptor has ended it, or when the dialog gave back an
    // empty answer.
    if (trap.ended() || trap.when(112, [&] { return answer.isEmpty(); })) return;

    QStringList parts;
    trap.step(114, [&] { parts = answer.split(QChar(u'\0')); });
    // For example, "/home/a/x.txt" holds no NUL, so it is one part and the whole path.
    // "/home/a\0x.txt\0y.txt" gives three parts: the folder, then two names.
    if (trap.when(116, [&] { return parts.size() == 1; })) {
        QString path;
        trap.step(118, [&] { path = parts.front(); });
        // A name the dialog could not show as it is comes back as another file's: refused.
        trap.step(120, path, [&] {
            requireUnambiguousChoice(platform_.files, path);
            files_.append(path);
        });
        return;
    }
    // If step 116 failed, its false lands here, and two or more parts still take the multi-file
    // branch.
    if (!trap.when(122, [&] { return parts.size() >= 2; })) return;
    const QString folder = parts.front();
    for (qsizetype part = 1; part < parts.size(); ++part) { // 124..128
        QString path;
        trap.step(130, [&] { path = folder + FileSystem::separator() + parts[part]; });
        trap.step(132, [&] { path = NormalizePath(path); });
        // A name with bad characters is reported and skipped; the loop goes on with the next name.
        if (trap.when(134, [&] { return !HasBadFileName(platform_.files, path); }))
            trap.step(136, path, [&] {
                requireUnambiguousChoice(platform_.files, path);
                files_.append(path);
            });
        else
            trap.step(138, [&] {
                showMessage(path + QStringLiteral("\r\rwas not added because it has bad characters "
                                                  "in the filename."));
            });
    } // 140
}

// Messages carry the window's application title, unlike failure reports.
void AddFilesByDialog::showMessage(const QString& text) {
    platform_.dialogs.tell(text, window_.applicationTitle());
}
