#include "feedback/DragScrollBand.h"

namespace DragScrollBand {

int rowToShow(const Position& at) {
    if (at.pointerY < at.rowHeight) return at.rowUnder >= 2 ? at.rowUnder - 1 : 0;
    // For example, with the pointer on row 5 of 5, rowCount 5 is less than 6, so nothing scrolls.
    if (at.pointerY >= at.visibleHeight - at.rowHeight) return at.rowCount >= at.rowUnder + 1 ? at.rowUnder + 1 : 0;
    return 0;
}

} // namespace DragScrollBand
