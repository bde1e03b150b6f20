#pragma once

#include <QPoint>
#include <QString>

class CountingWindow;
class ListTableView;
class QAction;
class QMenu;
class ResultsModel;
struct Platform;

// The results list's context menu (right button, or the Menu key): the selected row copied as the
// saved file has it, or where it came from, its file opened in the editor at its line or its
// file's folder opened, and the statistics of all
// rows. Copy is on Ctrl+C in the list too. With no row selected the row items are disabled; the
// statistics item works whenever there are rows.
class ResultRowActions {
public:
    ResultRowActions(Platform& platform, CountingWindow& window, ResultsModel& results)
        : platform_(platform), window_(window), results_(results) {}
    ResultRowActions(const ResultRowActions&) = delete;
    ResultRowActions& operator=(const ResultRowActions&) = delete;

    // Makes the menu for `list`, the list that shows the results; once, before anything else.
    void attach(ListTableView& list);

    QMenu& menu() { return *menu_; }
    QAction& copyAction() { return *copy_; }
    QAction& copyLocationAction() { return *copyLocation_; }
    QAction& openEditorAction() { return *openEditor_; }
    QAction& openFolderAction() { return *openFolder_; }
    QAction& statisticsAction() { return *statistics_; }

    // Enables the items as the list stands now.
    void updateItems();

    // Shows the menu where it was asked for (a point in the list's rows area).
    void showResultsMenu(const QPoint& at);
    // "Copy": the selected row as "count TAB line", the line decoded from the code page, without
    // the line end the saved file gives each row.
    void copyRow();
    // "Copy Location": "path:line number".
    void copyLocation();
    // "Open in Editor": the selected row's file at its line, in the editor of the setting
    // EditorCommand, else the desktop's (see EditorLaunch::choose). Fails with 53 naming the
    // command when it cannot be started.
    void openInEditor();
    // "Open Containing Folder": the folder of the selected row's file in the desktop's file manager.
    void openContainingFolder();
    // "Line Length Statistics".
    void showStatistics();

    // The texts Copy and Copy Location put on the clipboard for shown row `row` (0-based); they fail
    // with 35600 for a row that is not there.
    QString rowText(int row) const;
    QString locationText(int row) const;

private:
    // The selected row (0-based), or -1.
    int selectedRow() const;

    Platform& platform_;
    CountingWindow& window_;
    ResultsModel& results_;
    ListTableView* list_ = nullptr;
    QMenu* menu_ = nullptr; // the list's child
    QAction* copy_ = nullptr;
    QAction* copyLocation_ = nullptr;
    QAction* openEditor_ = nullptr;
    QAction* openFolder_ = nullptr;
    QAction* statistics_ = nullptr;
};
