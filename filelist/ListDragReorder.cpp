/*
 * Reorders the file list by dragging: mouse down arms the drag, an item click names the selected
 * row as the dragged one and sets the custom pointer, and each move swaps the dragged row's path
 * with the row under the pointer. Mouse up disarms it. The dragged row is held as a persistent
 * model index, so it still follows its row when rows are inserted or removed.
 */
#include "filelist/ListDragReorder.h"

#include "feedback/DragScrollBand.h"
#include "feedback/PointerFeedback.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListWindow.h"
#include "platform/CursorFile.h"
#include "platform/FileExists.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "platform/Platform.h"
#include "platform/Pointer.h"

namespace {
constexpr int kManualDragMode = 0;
}

void ListDragReorder::ListView1_MouseDown(int, int, int, int) {
    dragging_ = true;
}

void ListDragReorder::ListView1_ItemClick(int) {
    ListView& list = window_.fileListView();
    const Platform& platform = platform_;
    list.pointer().setCode(PointerCode::Custom);
    // Read from disk at every click, so a replaced icon shows at once.
    const QString icon = platform.programFolder + FileSystem::separator() + QStringLiteral("drag.ico");
    // Without the icon file the pointer keeps the Custom code but gets no new image.
    if (FileExists(platform.files, icon)) list.pointer().setImage(CursorFile::load(platform.files, icon));
    list.setDragMode(kManualDragMode);
    nameDragged(list.selectedIndex());
}

void ListDragReorder::ListView1_MouseMove(int, int, int x, int y) {
    feedback_.resetPointer();
    if (!dragging_) return;
    ListView& list = window_.fileListView();
    const int under = list.hitTest(QPoint(x, y));
    const int dragged = draggedIndex();
    // A hit test of 0 or no named row ends the move; rows of equal text are not swapped, since the
    // swap would change nothing.
    if (under == 0 || dragged == 0 || files_.path(under) == files_.path(dragged)) return;
    const QString kept = files_.path(dragged);
    files_.setPath(dragged, files_.path(under));
    files_.setPath(under, kept);
    list.select(under);
    // The swap moves text, not rows, so the persistent index still names the old row; it is moved
    // to the row that now holds the dragged path.
    nameDragged(under);
    scrollAfterSwap(under, y);
}

void ListDragReorder::ListView1_MouseUp(int, int, int, int) {
    dragging_ = false;
    window_.fileListView().pointer().setCode(PointerCode::Arrow);
}

// 0 when no row was named or the named row has left the list since.
int ListDragReorder::draggedIndex() const {
    // An index from another model, or one invalidated when its row was removed, counts as no row.
    if (!dragged_.isValid() || dragged_.model() != &files_) return 0;
    return dragged_.row() + 1;
}

void ListDragReorder::nameDragged(int index) {
    dragged_ = index > 0 ? QPersistentModelIndex(files_.index(index - 1, 0)) : QPersistentModelIndex();
}

void ListDragReorder::scrollAfterSwap(int rowUnder, int pointerY) {
    ListView& list = window_.fileListView();
    const int show = DragScrollBand::rowToShow({.pointerY = pointerY,
                                                .visibleHeight = list.rowAreaHeight(),
                                                .rowHeight = list.rowRect(rowUnder).height(),
                                                .rowUnder = rowUnder,
                                                .rowCount = list.count()});
    if (show > 0) list.ensureVisible(show);
}
