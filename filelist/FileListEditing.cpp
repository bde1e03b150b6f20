/*
 * Takes rows out of the file list on double-click, the Delete key and the clear button, each
 * skipped while the window pointer shows the hourglass; the first two remove only the view's
 * selected row from the model, through removeSelected.
 */
#include "filelist/FileListEditing.h"

#include "errors/FailureTrap.h"
#include "errors/Locations.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListWindow.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Platform.h"
#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MousePointer.h"

namespace {
constexpr int kDeleteKey = 46;
}

void FileListEditing::removeSelected() {
    // The hourglass marks a running command, and a removal asked for meanwhile is dropped, not
    // held for later.
    if (window_.windowPointer().code() == PointerCode::Hourglass) return;
    if (files_.count() == 0) return;
    // Rows but none selected: nothing is removed.
    if (const int selected = window_.fileListView().selectedIndex(); selected > 0) files_.remove(selected);
}

void FileListEditing::ListView1_DblClick() {
    removeSelected();
}

void FileListEditing::ListView1_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == kDeleteKey) removeSelected();
}

void FileListEditing::PushButton8_Click() {
    FailureTrap trap(platform_.dialogs, Locations::PushButton8);
    trap.step(100, [&] {
        if (window_.windowPointer().code() != PointerCode::Hourglass) files_.clear();
    });
}
