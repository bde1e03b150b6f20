#pragma once

#include "platform/system/ProgressWindow.h"
#include "support/ScriptedDialogs.h"

#include <cstddef>
#include <functional>
#include <vector>

// A progress window for tests: it records its showings in the call that opened it (a window that
// was never shown is left in the calls with none) and asks `action` at each whether the user
// cancels there.
class ScriptedProgress : public ProgressWindow {
public:
    ScriptedProgress(std::vector<ScriptedDialogs::Call>& calls, std::size_t call,
                     const std::function<bool(const Progress&)>& action)
        : calls_(calls), call_(call), action_(action) {}

    bool due() override { return static_cast<bool>(action_); }
    void show(const Progress& progress) override;
    bool cancelled() const override { return cancelled_; }

private:
    std::vector<ScriptedDialogs::Call>& calls_;
    std::size_t call_;
    std::function<bool(const Progress&)> action_;
    bool cancelled_ = false;
};
