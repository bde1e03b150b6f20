#include "feedback/ListDragReorder.h"

#include "feedback/PointerFeedback.h"

// The drag itself is built with the pointer-feedback work.
void ListDragReorder::ListView1_MouseDown(int, int, int, int) {}
void ListDragReorder::ListView1_ItemClick(int) {}
void ListDragReorder::ListView1_MouseMove(int, int, int, int) { feedback_.resetPointer(); }
void ListDragReorder::ListView1_MouseUp(int, int, int, int) {}
