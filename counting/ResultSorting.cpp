#include "counting/ResultSorting.h"

#include "errors/Locations.h"
#include "errors/Trap.h"
#include "platform/ListView.h"
#include "platform/Platform.h"
#include "platform/Pointer.h"
#include "platform/WindowParts.h"

namespace {
constexpr int kKeyColumn = 1;
constexpr int kAscending = 0;
constexpr int kDescending = 1;
} // namespace

void ResultSorting::PushButton6_Click() {
    sort(Locations::PushButton6, kDescending);
}

void ResultSorting::PushButton7_Click() {
    sort(Locations::PushButton7, kAscending);
}

void ResultSorting::sort(const QString& location, int order) {
    ListView& results = *parts_.results;
    Trap trap(parts_.platform.dialogs, location);
    if (trap.when(100, [&] { return results.count() == 0; })) return;
    trap.step(102, [&] { parts_.windowPointer->setCode(PointerCode::Hourglass); });
    trap.step(104, [&] { results.setSortKey(kKeyColumn); });
    trap.step(106, [&] { results.setSorted(true); });
    trap.step(108, [&] { results.setSortOrder(order); });
    trap.step(110, [&] { parts_.windowPointer->setCode(PointerCode::Default); });
}
