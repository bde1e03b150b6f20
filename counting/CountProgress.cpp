#include "counting/CountProgress.h"

#include "platform/system/Dialogs.h"
#include "platform/system/FileSystem.h"

#include <QString>
#include <algorithm>

CountProgress::CountProgress(Dialogs& dialogs, const FileSystem& fileSystem, int files,
                             std::function<QString(int)> pathOf)
    : dialogs_(dialogs), fileSystem_(fileSystem), files_(files), pathOf_(std::move(pathOf)),
      window_(dialogs.openProgress(QStringLiteral("Counting"))) {}

CountProgress::~CountProgress() = default;

bool CountProgress::cancelled() const {
    return window_ && window_->cancelled();
}

bool CountProgress::reading(int index, std::uint64_t bytesSoFar) {
    return check(index - 1, bytesDone_ + bytesSoFar, index);
}

bool CountProgress::fileDone(int index, std::uint64_t bytes) {
    bytesDone_ += bytes;
    return check(index, bytesDone_, index + 1);
}

bool CountProgress::check(int filesDone, std::uint64_t bytesRead, int current) {
    if (!window_) return true;
    if (window_->due()) {
        if (!sized_) {
            // The files before `current` are done and counted in bytesDone_; the rest by their sizes.
            bytesToRead_ = bytesDone_;
            for (int i = current; i <= files_; ++i) {
                QString path;
                try {
                    path = pathOf_(i);
                } catch (...) {
                    continue; // the list shrank: the count will report it at that file
                }
                bytesToRead_ += fileSystem_.fileSize(path).value_or(0);
            }
            sized_ = true;
        }
        ProgressWindow::Progress progress;
        progress.filesDone = filesDone;
        progress.files = files_;
        progress.bytesRead = bytesRead;
        // A file that grew while it was read may pass its size.
        progress.bytesToRead = std::max(bytesToRead_, bytesRead);
        window_->show(progress);
    }
    return !window_->cancelled();
}
