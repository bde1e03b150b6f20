#include "cli/StandardErrorDialogs.h"

#include "platform/system/ProgressWindow.h"

namespace {

// Nothing to show a progress in.
class NoProgress : public ProgressWindow {
public:
    bool due() override { return false; }
    void show(const Progress&) override {}
    bool cancelled() const override { return false; }
};

} // namespace

Dialogs::Answer StandardErrorDialogs::messageBox(const Message& message) {
    // A report's lines become one line, as the rest of standard error has them.
    tell_(message.text.simplified());
    told_ = true;
    return message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

std::unique_ptr<ProgressWindow> StandardErrorDialogs::openProgress(const QString&) {
    return std::make_unique<NoProgress>();
}
