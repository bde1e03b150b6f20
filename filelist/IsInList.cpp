#include "filelist/IsInList.h"

#include "platform/ListView.h"

bool IsInList(const ListView& list, const QString& text) {
    bool found = false;
    const int count = list.count();
    for (int index = 1; index <= count; ++index) {
        if (list.text(index) == text) found = true;
    }
    return found;
}
