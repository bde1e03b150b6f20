#pragma once

#include "platform/system/Dialogs.h"

#include <functional>

// The dialogs of a run without a window: a report that a command would show in a message box is
// told on standard error instead (through `tell`), and nothing is ever asked. Lets the folder walk
// the window uses run for the command line unchanged.
class StandardErrorDialogs : public Dialogs {
public:
    explicit StandardErrorDialogs(std::function<void(const QString&)> tell) : tell_(std::move(tell)) {}

    // True once a report was told.
    bool told() const { return told_; }

    Answer messageBox(const Message& message) override;
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString openFiles(const OpenFileRequest&) override { return {}; }
    QString saveFile(const SaveFileRequest&) override { return {}; }
    QString browseForFolder(const QString&, const QString&) override { return {}; }
    void openFolder(const QString&) override {}
    std::unique_ptr<ProgressWindow> openProgress(const QString& title) override;

private:
    std::function<void(const QString&)> tell_;
    bool told_ = false;
};
