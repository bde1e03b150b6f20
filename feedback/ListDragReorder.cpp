/*
 * Drives reordering the file list by dragging. A press sets dragging_; the item click sets the
 * custom pointer and names the clicked row as a persistent index. Each move swaps that row with
 * the row under the pointer and names the dragged row again at its new place. The release clears
 * dragging_ and restores the arrow. Row numbers here are 1-based, and 0 means no row.
 */
#include "feedback/ListDragReorder.h"

#include "feedback/DragScrollBand.h"
#include "feedback/PointerFeedback.h"
#include "platform/system/FileExists.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Platform.h"
#include "platform/widgets/CursorFile.h"
#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MousePointer.h"
#include "platform/widgets/ReorderableRows.h"

namespace {
constexpr int kManualDragMode = 0;
}

void ListDragReorder::ListView1_MouseDown(int, int, int, int) {
    dragging_ = true;
}

void ListDragReorder::ListView1_ItemClick(int) {
    ListTableView& list = list_();
    const Platform& platform = platform_;
    list.pointer().setCode(PointerCode::Custom);
    // Read from disk at every click, so a replaced icon shows at once.
    const QString icon = platform.programFolder + FileSystem::separator() + QStringLiteral("drag.ico");
    if (FileExists(platform.files, icon)) list.pointer().setImage(CursorFile::load(platform.files, icon));
    list.setDragMode(kManualDragMode);
    nameDragged(list.selectedIndex());
}

void ListDragReorder::ListView1_MouseMove(int, int, int x, int y) {
    // The pointer is reset on every move, dragging or not, before any early return.
    feedback_.resetPointer();
    if (!dragging_) return;
    ListTableView& list = list_();
    const int under = list.hitTest(QPoint(x, y));
    const int dragged = draggedIndex();
    // A 0 from hitTest or draggedIndex ends the move. Rows of equal text are not swapped, so
    // moving within a run of duplicates does nothing.
    if (under == 0 || dragged == 0 || rows_.rowText(under) == rows_.rowText(dragged)) return;
    rows_.swapRows(dragged, under);
    list.select(under);
    // The dragged row now sits at under, so its name follows it and the next move swaps from
    // there.
    nameDragged(under);
    scrollAfterSwap(under, y);
}

void ListDragReorder::ListView1_MouseUp(int, int, int, int) {
    dragging_ = false;
    list_().pointer().setCode(PointerCode::Arrow);
}

// 0 when no row was named or the named row has left the list since.
int ListDragReorder::draggedIndex() const {
    if (!dragged_.isValid() || dragged_.model() != &rows_) return 0;
    // The model's rows are 0-based; adding 1 matches the list's 1-based numbering.
    return dragged_.row() + 1;
}

void ListDragReorder::nameDragged(int index) {
    // An index of 0 or below clears the name, so later moves do nothing until the next item click.
    dragged_ = index > 0 ? QPersistentModelIndex(rows_.index(index - 1, 0)) : QPersistentModelIndex();
}

void ListDragReorder::scrollAfterSwap(int rowUnder, int pointerY) {
    ListTableView& list = list_();
    // The height of the row under the pointer serves as the height of each scroll band.
    const int show = DragScrollBand::rowToShow({.pointerY = pointerY,
                                                .visibleHeight = list.rowAreaHeight(),
                                                .rowHeight = list.rowRect(rowUnder).height(),
                                                .rowUnder = rowUnder,
                                                .rowCount = list.count()});
    if (show > 0) list.ensureVisible(show);
}
