#pragma once

// Where a drag scrolls the file list after a swap. The pointer's place among the list's visible
// rows decides: in the top row band the row above the row under the pointer comes into view, in
// the bottom row band the row below; in between nothing scrolls. Measuring inside the list keeps
// the decision right wherever the window sits and whatever the screen's size.
namespace DragScrollBand {

struct Position {
    int pointerY = 0;      // in the list's row area, 0 at its top
    int visibleHeight = 0; // height of the row area
    int rowHeight = 0;
    int rowUnder = 0; // 1-based row under the pointer
    int rowCount = 0;
};

// The 1-based row to make visible, or 0 when nothing scrolls.
int rowToShow(const Position& at);

} // namespace DragScrollBand
