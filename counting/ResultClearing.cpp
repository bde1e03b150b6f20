/*
 * Empties the results model's rows on Clear List, as step 100 of a FailureTrap for PushButton5.
 */
#include "counting/ResultClearing.h"

#include "counting/ResultsModel.h"
#include "errors/FailureTrap.h"
#include "errors/Locations.h"
#include "platform/system/Platform.h"

void ResultClearing::PushButton5_Click() {
    FailureTrap trap(platform_.dialogs, Locations::PushButton5);
    trap.step(100, [&] { results_.clearRows(); });
}
