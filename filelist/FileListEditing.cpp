#include "filelist/FileListEditing.h"

#include "errors/Locations.h"
#include "errors/Trap.h"
#include "platform/Dialogs.h"
#include "platform/ListView.h"
#include "platform/Platform.h"
#include "platform/Pointer.h"
#include "platform/WindowParts.h"

namespace {
constexpr int kDeleteKey = 46;
}

void FileListEditing::removeSelected() {
    if (parts_.windowPointer->code() == PointerCode::Hourglass) return;
    ListView& list = *parts_.fileList;
    if (list.count() == 0) return;
    // Rows but none selected: nothing is removed.
    if (const int selected = list.selectedIndex(); selected > 0) list.remove(selected);
}

void FileListEditing::ListView1_DblClick() {
    removeSelected();
}

void FileListEditing::ListView1_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == kDeleteKey) removeSelected();
}

void FileListEditing::PushButton8_Click() {
    Trap trap(parts_.platform.dialogs, Locations::PushButton8);
    trap.step(100, [&] {
        if (parts_.windowPointer->code() != PointerCode::Hourglass) parts_.fileList->clear();
    });
}
