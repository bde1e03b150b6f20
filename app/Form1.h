#pragma once

#include "app/SampleFiles.h"
#include "counting/CountingWindow.h"
#include "counting/FilterOptions.h"
#include "counting/LineCounter.h"
#include "counting/ResultClearing.h"
#include "counting/ResultRowActions.h"
#include "counting/ResultSaver.h"
#include "counting/ResultSorting.h"
#include "counting/ResultsModel.h"
#include "feedback/ListDragReorder.h"
#include "feedback/PointerFeedback.h"
#include "filelist/AddFilesByDialog.h"
#include "filelist/CommandLineFiles.h"
#include "filelist/FileDrop.h"
#include "filelist/FileListEditing.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListWindow.h"
#include "filelist/FolderScan.h"
#include "platform/system/Platform.h"
#include "platform/widgets/MousePointer.h"

#include <QButtonGroup>
#include <QMimeData>
#include <QWidget>

class MouseTrackingGroupBox;
class ListTableView;
class MouseTrackingButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class StatisticsWindow;
class StopSignalNotifier;

// The main window. It owns the controls and hands each control event to the command that
// handles it; the work itself lives in the subsystem folders, which see the window through the
// small interfaces they declare (FileListWindow, CountingWindow).
class Form1 : public QWidget, public FileListWindow, public CountingWindow {
    Q_OBJECT
public:
    // Builds the window and runs its start-up (Form_Load); the caller then shows it.
    explicit Form1(Platform& platform, QWidget* parent = nullptr);

    MousePointer& pointer() { return pointer_; }
    FileListModel& fileRows() { return fileRows_; }
    ResultsModel& resultRows() { return resultRows_; }
    const LineCounter& counter() const { return counter_; }

    // Sets an option the way code does: true deselects the other two, false deselects only it.
    void setOption(QRadioButton* option, bool selected);

    // Centres the window on its screen.
    void centreOnScreen();
    // Ctrl+C, kill and a logout close the window as its close button does: a save under way is
    // abandoned and its hidden file removed, a paused command stops.
    void closeOnStop(const StopSignalNotifier& stops);

    // The files named when the program was started join the file list (see CommandLineFiles).
    void addCommandLineFiles(const QStringList& paths, const QString& workingFolder);

    // FileListWindow and CountingWindow
    ListTableView& fileListView() override { return *ListView1; }
    MousePointer& windowPointer() override { return pointer_; }
    const QString& applicationTitle() const override { return applicationTitle_; }
    ChosenFilter chosenFilter() const override;
    bool matchCase() const override;
    int fileCount() const override { return fileRows_.count(); }
    QString filePath(int index) const override { return fileRows_.path(index); }
    void showLineLengthStatistics() override;

    ResultRowActions& rowActions() { return rowActions_; }
    // The statistics window, once it has been opened.
    StatisticsWindow* statisticsWindow() const { return statistics_; }

    ListTableView* ListView1 = nullptr;
    ListTableView* ListView2 = nullptr;
    MouseTrackingButton* PushButton1 = nullptr;
    MouseTrackingButton* PushButton2 = nullptr;
    MouseTrackingButton* PushButton3 = nullptr;
    MouseTrackingButton* PushButton4 = nullptr;
    MouseTrackingButton* PushButton5 = nullptr;
    MouseTrackingButton* PushButton6 = nullptr;
    MouseTrackingButton* PushButton7 = nullptr;
    MouseTrackingButton* PushButton8 = nullptr;
    MouseTrackingButton* PushButton9 = nullptr;
    MouseTrackingGroupBox* Frame1 = nullptr;
    MouseTrackingGroupBox* Frame2 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QCheckBox* Check6 = nullptr;

public slots:
    void Form_Load();
    void PushButton1_Click();
    void PushButton2_Click();
    void PushButton3_Click();
    void PushButton4_Click();
    void PushButton5_Click();
    void PushButton6_Click();
    void PushButton7_Click();
    void PushButton8_Click();
    void PushButton9_Click();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void ListView1_DblClick();
    void ListView1_KeyDown(int keyCode, int shift);
    void ListView1_OLEDragOver(const QMimeData* dropped, int& effect);
    void ListView1_OLEDragDrop(const QMimeData* dropped);
    void ListView1_MouseDown(int button, int shift, int x, int y);
    void ListView1_ItemClick(int index);
    void ListView1_MouseMove(int button, int shift, int x, int y);
    void ListView1_MouseUp(int button, int shift, int x, int y);
    void ListView2_MouseMove(int button, int shift, int x, int y);
    void showResultsMenu(const QPoint& at);
    void copySelectedRow();
    void copySelectedLocation();
    void openSelectedInEditor();
    void openSelectedFolder();
    void openLineLengthStatistics();
    void followResultRows();
    void Frame1_MouseMove(int button, int shift, int x, int y);
    void Frame2_MouseMove(int button, int shift, int x, int y);
    void Form_MouseMove(int button, int shift, int x, int y);
    void pushButtonMouseMove(int button, int shift, int x, int y);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls(); // Form1Layout.cpp
    void connectHandlers();
    void startUp(); // Form1StartUp.cpp: the steps of Form_Load
    void Form_Unload();
    template <typename Work> void handle(const char* handler, Work&& work);

    Platform& platform_;
    MousePointer pointer_;
    QString applicationTitle_; // set at start-up, the caption of plain messages
    QButtonGroup options_;
    FileListModel fileRows_;
    ResultsModel resultRows_;

    FileListEditing fileListEditing_;
    AddFilesByDialog addFiles_;
    CommandLineFiles commandLineFiles_;
    FolderScan folderScan_;
    FileDrop fileDrop_;
    LineCounter counter_;
    FilterOptions filterOptions_;
    ResultSorting sorting_;
    ResultSaver saver_;
    ResultClearing clearing_;
    PointerFeedback pointerFeedback_;
    ListDragReorder dragReorder_;
    SampleFiles samples_;
    ResultRowActions rowActions_;
    StatisticsWindow* statistics_ = nullptr; // made when first opened, a window of its own
};
