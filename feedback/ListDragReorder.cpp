#include "feedback/ListDragReorder.h"

#include "feedback/DragScrollBand.h"
#include "feedback/PointerFeedback.h"
#include "platform/CursorFile.h"
#include "platform/FileExists.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "platform/Platform.h"
#include "platform/Pointer.h"
#include "platform/WindowParts.h"

namespace {
constexpr int kManualDragMode = 0;
}

void ListDragReorder::ListView1_MouseDown(int, int, int, int) {
    dragging_ = true;
}

void ListDragReorder::ListView1_ItemClick(int) {
    ListView& list = *parts_.fileList;
    const Platform& platform = parts_.platform;
    list.pointer().setCode(PointerCode::Custom);
    // Read from disk at every click, so a replaced icon shows at once.
    const QString icon = platform.programFolder + FileSystem::separator() + QStringLiteral("drag.ico");
    if (FileExists(platform.files, icon)) list.pointer().setImage(CursorFile::load(platform.files, icon));
    list.setDragMode(kManualDragMode);
    nameDragged(list.selectedIndex());
}

void ListDragReorder::ListView1_MouseMove(int, int, int x, int y) {
    feedback_.resetPointer();
    if (!dragging_)
        return;
    ListView& list = *parts_.fileList;
    const int under = list.hitTest(QPoint(x, y));
    const int dragged = draggedIndex();
    if (under == 0 || dragged == 0 || list.text(under) == list.text(dragged))
        return;
    const QString kept = list.text(dragged);
    list.setText(dragged, list.text(under));
    list.setText(under, kept);
    list.select(under);
    nameDragged(under);
    scrollAfterSwap(under, y);
}

void ListDragReorder::ListView1_MouseUp(int, int, int, int) {
    dragging_ = false;
    parts_.fileList->pointer().setCode(PointerCode::Arrow);
}

// 0 when no row was named or the named row has left the list since.
int ListDragReorder::draggedIndex() const {
    if (!dragged_.isValid() || dragged_.model() != parts_.fileList->rows())
        return 0;
    return dragged_.row() + 1;
}

void ListDragReorder::nameDragged(int index) {
    ListRowsModel* rows = parts_.fileList->rows();
    dragged_ = index > 0 && rows ? QPersistentModelIndex(rows->index(index - 1, 0)) : QPersistentModelIndex();
}

void ListDragReorder::scrollAfterSwap(int rowUnder, int pointerY) {
    ListView& list = *parts_.fileList;
    const int show = DragScrollBand::rowToShow({.pointerY = pointerY,
                                                .visibleHeight = list.rowAreaHeight(),
                                                .rowHeight = list.rowRect(rowUnder).height(),
                                                .rowUnder = rowUnder,
                                                .rowCount = list.count()});
    if (show > 0)
        list.ensureVisible(show);
}
