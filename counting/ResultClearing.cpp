#include "counting/ResultClearing.h"

#include "errors/Locations.h"
#include "errors/Trap.h"
#include "platform/ListView.h"
#include "platform/Platform.h"
#include "platform/WindowParts.h"

void ResultClearing::PushButton5_Click() {
    Trap trap(parts_.platform.dialogs, Locations::PushButton5);
    trap.step(100, [&] { parts_.results->clear(); });
}
