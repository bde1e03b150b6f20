/*
 * A linear scan comparing each row's path, read through FileListModel::path, with the text.
 */
#include "filelist/IsInList.h"

#include "filelist/FileListModel.h"

bool IsInList(const FileListModel& list, const QString& text) {
    bool found = false;
    const int count = list.count();
    for (int index = 1; index <= count; ++index) {
        if (list.path(index) == text) found = true;
    }
    return found;
}
