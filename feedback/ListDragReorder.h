#pragma once

#include <QPersistentModelIndex>
#include <functional>
#include <utility>

class ListTableView;
class PointerFeedback;
class ReorderableRows;
struct Platform;

// Reordering the file list by dragging a row over the others. A press on the list starts the drag,
// the item click names the dragged row, every move onto a row of other text swaps the two texts,
// and the release ends the drag.
class ListDragReorder {
public:
    // `list` gives the list the rows show in, which the window makes after this object.
    ListDragReorder(Platform& platform, std::function<ListTableView&()> list, ReorderableRows& rows,
                    PointerFeedback& feedback)
        : platform_(platform), list_(std::move(list)), rows_(rows), feedback_(feedback) {}

    void ListView1_MouseDown(int button, int shift, int x, int y);
    void ListView1_ItemClick(int index);
    void ListView1_MouseMove(int button, int shift, int x, int y);
    void ListView1_MouseUp(int button, int shift, int x, int y);

private:
    int draggedIndex() const;
    void nameDragged(int index);
    void scrollAfterSwap(int rowUnder, int pointerY);

    Platform& platform_;
    std::function<ListTableView&()> list_;
    ReorderableRows& rows_;
    PointerFeedback& feedback_;
    bool dragging_ = false;
    // Held as a persistent index so that it follows rows removed above it, and turns invalid when
    // its own row leaves the list.
    QPersistentModelIndex dragged_;
};
