#include "support/ScriptedProgress.h"

#include "platform/system/Events.h"

void ScriptedProgress::show(const Progress& progress) {
    if (call_ < calls_.size()) calls_[call_].shown.push_back(progress);
    if (action_ && action_(progress)) cancelled_ = true;
    // As the real window, it lets the program end here.
    Events::process();
}
