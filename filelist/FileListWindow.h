#pragma once

#include <QString>

class ListView;
class Pointer;

// What the file-list commands see of the main window, which implements it. The rows themselves
// are edited through FileListModel alone.
class FileListWindow {
public:
    virtual ~FileListWindow() = default;

    // The file list as shown: selection, hit testing, scrolling and the list's own pointer.
    virtual ListView& fileListView() = 0;
    // The window's pointer: a command shows the hourglass on it; removals wait while it shows.
    virtual Pointer& windowPointer() = 0;
    // The caption of plain messages.
    virtual const QString& applicationTitle() const = 0;
};
