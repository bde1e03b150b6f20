#pragma once

#include <QString>

class ListTableView;
class MousePointer;

// What the file-list commands see of the main window, which implements it. The rows themselves
// are edited through FileListModel alone.
class FileListWindow {
public:
    virtual ~FileListWindow() = default;

    // The file list as shown: selection, hit testing, scrolling and the list's own pointer.
    virtual ListTableView& fileListView() = 0;
    // The window's pointer: a command shows the hourglass on it; removals wait while it shows.
    virtual MousePointer& windowPointer() = 0;
    // The caption of plain messages.
    virtual const QString& applicationTitle() const = 0;
};
