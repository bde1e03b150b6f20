/*
 * Sorts the results by their key column, descending for PushButton6 and ascending for PushButton7.
 * Each button runs the same FailureTrap sequence under its own location.
 */
#include "counting/ResultSorting.h"

#include "counting/CountingWindow.h"
#include "counting/ResultsModel.h"
#include "errors/FailureTrap.h"
#include "errors/Locations.h"
#include "platform/system/Platform.h"
#include "platform/widgets/MousePointer.h"

void ResultSorting::PushButton6_Click() {
    sort(Locations::PushButton6, Qt::DescendingOrder);
}

void ResultSorting::PushButton7_Click() {
    sort(Locations::PushButton7, Qt::AscendingOrder);
}

void ResultSorting::sort(const QString& location, Qt::SortOrder order) {
    FailureTrap trap(platform_.dialogs, location);
    // With no rows nothing happens, and the pointer is not even set to the hourglass.
    if (trap.when(100, [&] { return results_.rowCount() == 0; })) return;
    trap.step(102, [&] { window_.windowPointer().setCode(PointerCode::Hourglass); });
    // The key, the sorted mode and the order are each set as a separate step, in that order.
    trap.step(104, [&] { results_.setSortKey(ResultsModel::KeyColumn); });
    trap.step(106, [&] { results_.setSorted(true); });
    trap.step(108, [&] { results_.setSortOrder(order); });
    trap.step(110, [&] { window_.windowPointer().setCode(PointerCode::Default); });
}
