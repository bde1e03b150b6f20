/*
 * Wires up the main window. The constructor gives each command object the platform, the window and
 * the row model it works on, then builds the controls, connects their signals and runs the
 * start-up. The event slots pass their work to one command object through handle, which runs it
 * under guardHandler with the event's name, so a failure is reported under that name. The
 * statistics window is made on first use and is refreshed from the result rows while it is
 * showing. Closing the window asks a paused command to end and quits the application.
 */
#include "app/Form1.h"

#include "app/StatisticsWindow.h"
#include "errors/HandlerGuard.h"
#include "platform/system/Events.h"
#include "platform/system/Platform.h"
#include "platform/system/StopSignalNotifier.h"
#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MouseTrackingButton.h"
#include "platform/widgets/MouseTrackingGroupBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>

// Members are built in declaration order, which puts fileRows_, resultRows_ and pointerFeedback_
// before the objects given them. dragReorder_ gets a function for the file list view, since
// ListView1 is still null until buildControls runs.
Form1::Form1(Platform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform), pointer_(this), fileListEditing_(platform, *this, fileRows_),
      addFiles_(platform, *this, fileRows_), commandLineFiles_(platform, *this, fileRows_),
      folderScan_(platform, *this, fileRows_), fileDrop_(platform, fileRows_), counter_(platform, *this, resultRows_),
      filterOptions_(platform, *this), sorting_(platform, *this, resultRows_), saver_(platform, *this, resultRows_),
      clearing_(platform, resultRows_), pointerFeedback_(pointer_),
      dragReorder_(
          platform, [this]() -> ListTableView& { return fileListView(); }, fileRows_, pointerFeedback_),
      samples_(platform, *this, fileRows_), rowActions_(platform, *this, resultRows_) {
    // The controls come first, since connectHandlers connects to them; the start-up runs last,
    // once the window is whole.
    buildControls();
    connectHandlers();
    Form_Load();
}

// The options are tested in this order; the first one chosen decides.
CountingWindow::ChosenFilter Form1::chosenFilter() const {
    // If setOption has cleared every option, none is checked, and the result is Keep::None with no
    // text.
    if (Option1->isChecked()) return {LineFilter::Keep::Containing, Text1->text()};
    if (Option2->isChecked()) return {LineFilter::Keep::NotContaining, Text2->text()};
    if (Option3->isChecked()) return {LineFilter::Keep::All, {}};
    return {LineFilter::Keep::None, {}};
}

bool Form1::matchCase() const {
    // Only a full check counts; a partly checked box means letters need not match in case.
    return Check6->checkState() == Qt::Checked;
}

// `handler` is the name a failure report gives the handler, which stays the control's event name
// whatever the member is called.
template <typename Work> void Form1::handle(const char* handler, Work&& work) {
    // The name is converted from Latin-1, and the work runs inside guardHandler, which is given
    // the platform's dialogs.
    guardHandler(platform_.dialogs, QString::fromLatin1(handler), std::forward<Work>(work));
}

void Form1::connectHandlers() {
    connect(PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form1::PushButton4_Click);
    connect(PushButton5, &QPushButton::clicked, this, &Form1::PushButton5_Click);
    connect(PushButton6, &QPushButton::clicked, this, &Form1::PushButton6_Click);
    connect(PushButton7, &QPushButton::clicked, this, &Form1::PushButton7_Click);
    connect(PushButton8, &QPushButton::clicked, this, &Form1::PushButton8_Click);
    connect(PushButton9, &QPushButton::clicked, this, &Form1::PushButton9_Click);
    // All nine buttons share one slot; pushButtonMouseMove names the handler from the sending
    // button's object name.
    for (MouseTrackingButton* button : {PushButton1, PushButton2, PushButton3, PushButton4, PushButton5, PushButton6,
                                        PushButton7, PushButton8, PushButton9})
        connect(button, &MouseTrackingButton::mouseMove, this, &Form1::pushButtonMouseMove);
    // Only a user's click stores the options; the start-up restore must write nothing.
    connect(Option1, &QRadioButton::clicked, this, &Form1::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form1::Option2_Click);
    connect(Option3, &QRadioButton::clicked, this, &Form1::Option3_Click);
    connect(ListView1, &ListTableView::doubleClick, this, &Form1::ListView1_DblClick);
    connect(ListView1, &ListTableView::keyDown, this, &Form1::ListView1_KeyDown);
    connect(ListView1, &ListTableView::dataDraggedOver, this, &Form1::ListView1_OLEDragOver);
    connect(ListView1, &ListTableView::dataDropped, this, &Form1::ListView1_OLEDragDrop);
    connect(ListView1, &ListTableView::mouseDown, this, &Form1::ListView1_MouseDown);
    connect(ListView1, &ListTableView::itemClick, this, &Form1::ListView1_ItemClick);
    connect(ListView1, &ListTableView::mouseMove, this, &Form1::ListView1_MouseMove);
    connect(ListView1, &ListTableView::mouseUp, this, &Form1::ListView1_MouseUp);
    connect(ListView2, &ListTableView::mouseMove, this, &Form1::ListView2_MouseMove);
    rowActions_.attach(*ListView2);
    connect(ListView2, &ListTableView::customContextMenuRequested, this, &Form1::showResultsMenu);
    connect(&rowActions_.copyAction(), &QAction::triggered, this, &Form1::copySelectedRow);
    connect(&rowActions_.copyLocationAction(), &QAction::triggered, this, &Form1::copySelectedLocation);
    connect(&rowActions_.openEditorAction(), &QAction::triggered, this, &Form1::openSelectedInEditor);
    connect(&rowActions_.openFolderAction(), &QAction::triggered, this, &Form1::openSelectedFolder);
    connect(&rowActions_.statisticsAction(), &QAction::triggered, this, &Form1::openLineLengthStatistics);
    connect(&resultRows_, &QAbstractItemModel::modelReset, this, &Form1::followResultRows);
    connect(&resultRows_, &QAbstractItemModel::rowsInserted, this, &Form1::followResultRows);
    connect(&resultRows_, &QAbstractItemModel::rowsRemoved, this, &Form1::followResultRows);
    connect(Frame1, &MouseTrackingGroupBox::mouseMove, this, &Form1::Frame1_MouseMove);
    connect(Frame2, &MouseTrackingGroupBox::mouseMove, this, &Form1::Frame2_MouseMove);
}

// An exclusive group will not uncheck its checked button, so exclusivity is lifted for this one
// change: with Option3 checked, setOption(Option3, false) leaves no option checked.
void Form1::setOption(QRadioButton* option, bool selected) {
    if (selected) {
        option->setChecked(true);
        return;
    }
    options_.setExclusive(false);
    option->setChecked(false);
    options_.setExclusive(true);
}

void Form1::centreOnScreen() {
    // Without a primary screen, the window stays where it is; otherwise its centre is put on the
    // centre of the screen's available area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Form1::closeOnStop(const StopSignalNotifier& stops) {
    // This window, then every other one, a message waiting for its answer included, so that none
    // keeps the program.
    connect(&stops, &StopSignalNotifier::stopped, this, [this] {
        close();
        QApplication::closeAllWindows();
    });
}

void Form1::Form_Load() {
    // startUp runs under the Form_Load name, so a failure in it is reported like one in a control
    // event.
    handle("Form_Load", [&] { startUp(); });
}

void Form1::addCommandLineFiles(const QStringList& paths, const QString& workingFolder) {
    // Form_CommandLine names this step in a failure report, though no control raises it.
    handle("Form_CommandLine", [&] { commandLineFiles_.add(paths, workingFolder); });
}

void Form1::PushButton1_Click() {
    handle("PushButton1_Click", [&] { addFiles_.PushButton1_Click(); });
}

void Form1::PushButton2_Click() {
    handle("PushButton2_Click", [&] { counter_.PushButton2_Click(); });
}

void Form1::PushButton3_Click() {
    handle("PushButton3_Click", [&] { folderScan_.PushButton3_Click(); });
}

void Form1::PushButton4_Click() {
    handle("PushButton4_Click", [&] { saver_.PushButton4_Click(); });
}

void Form1::PushButton5_Click() {
    handle("PushButton5_Click", [&] { clearing_.PushButton5_Click(); });
}

void Form1::PushButton6_Click() {
    // Both sort buttons go to the same ResultSorting object, each to its own method.
    handle("PushButton6_Click", [&] { sorting_.PushButton6_Click(); });
}

void Form1::PushButton7_Click() {
    handle("PushButton7_Click", [&] { sorting_.PushButton7_Click(); });
}

void Form1::PushButton8_Click() {
    handle("PushButton8_Click", [&] { fileListEditing_.PushButton8_Click(); });
}

void Form1::PushButton9_Click() {
    handle("PushButton9_Click", [&] { samples_.PushButton9_Click(); });
}

void Form1::Option1_Click() {
    handle("Option1_Click", [&] { filterOptions_.Option1_Click(); });
}

void Form1::Option2_Click() {
    handle("Option2_Click", [&] { filterOptions_.Option2_Click(); });
}

void Form1::Option3_Click() {
    handle("Option3_Click", [&] { filterOptions_.Option3_Click(); });
}

void Form1::ListView1_DblClick() {
    handle("ListView1_DblClick", [&] { fileListEditing_.ListView1_DblClick(); });
}

void Form1::ListView1_KeyDown(int keyCode, int shift) {
    handle("ListView1_KeyDown", [&] { fileListEditing_.ListView1_KeyDown(keyCode, shift); });
}

// effect is passed by reference, so whatever fileDrop_ sets in it goes back to ListView1.
void Form1::ListView1_OLEDragOver(const QMimeData* dropped, int& effect) {
    handle("ListView1_OLEDragOver", [&] { fileDrop_.ListView1_OLEDragOver(dropped, effect); });
}

void Form1::ListView1_OLEDragDrop(const QMimeData* dropped) {
    handle("ListView1_OLEDragDrop", [&] { fileDrop_.ListView1_OLEDragDrop(dropped); });
}

void Form1::ListView1_MouseDown(int button, int shift, int x, int y) {
    // The file list's press, click, move and release all go to dragReorder_.
    handle("ListView1_MouseDown", [&] { dragReorder_.ListView1_MouseDown(button, shift, x, y); });
}

void Form1::ListView1_ItemClick(int index) {
    handle("ListView1_ItemClick", [&] { dragReorder_.ListView1_ItemClick(index); });
}

void Form1::ListView1_MouseMove(int button, int shift, int x, int y) {
    handle("ListView1_MouseMove", [&] { dragReorder_.ListView1_MouseMove(button, shift, x, y); });
}

void Form1::ListView1_MouseUp(int button, int shift, int x, int y) {
    handle("ListView1_MouseUp", [&] { dragReorder_.ListView1_MouseUp(button, shift, x, y); });
}

// The four values are ignored; a move over the results list only resets the pointer.
void Form1::ListView2_MouseMove(int, int, int, int) {
    handle("ListView2_MouseMove", [&] { pointerFeedback_.resetPointer(); });
}

void Form1::showResultsMenu(const QPoint& at) {
    handle("ListView2_ContextMenu", [&] { rowActions_.showResultsMenu(at); });
}

void Form1::copySelectedRow() {
    handle("ListView2_Copy", [&] { rowActions_.copyRow(); });
}

void Form1::copySelectedLocation() {
    handle("ListView2_CopyLocation", [&] { rowActions_.copyLocation(); });
}

void Form1::openSelectedInEditor() {
    handle("ListView2_OpenInEditor", [&] { rowActions_.openInEditor(); });
}

void Form1::openSelectedFolder() {
    handle("ListView2_OpenContainingFolder", [&] { rowActions_.openContainingFolder(); });
}

void Form1::openLineLengthStatistics() {
    handle("ListView2_LineLengthStatistics", [&] { rowActions_.showStatistics(); });
}

void Form1::showLineLengthStatistics() {
    // Made once, as a child of this window, and then kept; each request recomputes the statistics
    // before showing and raising the window.
    if (!statistics_) statistics_ = new StatisticsWindow(this);
    statistics_->setStatistics(resultRows_.lengthStatistics());
    statistics_->show();
    statistics_->raise();
    statistics_->activateWindow();
}

// The open statistics window follows the rows: a count, a removal, a clear.
void Form1::followResultRows() {
    handle("ResultRows_Changed", [&] {
        // A hidden window is left as it was; showLineLengthStatistics refreshes it when it is next
        // opened.
        if (statistics_ && statistics_->isVisible()) statistics_->setStatistics(resultRows_.lengthStatistics());
    });
}

void Form1::Frame1_MouseMove(int, int, int, int) {
    handle("Frame1_MouseMove", [&] { pointerFeedback_.resetPointer(); });
}

void Form1::Frame2_MouseMove(int, int, int, int) {
    handle("Frame2_MouseMove", [&] { pointerFeedback_.resetPointer(); });
}

void Form1::Form_MouseMove(int, int, int, int) {
    handle("Form_MouseMove", [&] { pointerFeedback_.resetPointer(); });
}

void Form1::pushButtonMouseMove(int, int, int, int) {
    // sender is null when the slot is called directly, which gives the name PushButton_MouseMove;
    // the name is built at run time, so guardHandler is called without handle.
    QObject* button = sender();
    const QString handler =
        (button ? button->objectName() : QStringLiteral("PushButton")) + QStringLiteral("_MouseMove");
    guardHandler(platform_.dialogs, handler, [&] { pointerFeedback_.buttonHover(); });
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    // Qt's buttons and modifiers become the button and shift numbers that Form_MouseMove takes,
    // with the position in window pixels.
    const QPoint pos = event->position().toPoint();
    Form_MouseMove(ListTableView::buttonState(event->buttons()), ListTableView::shiftState(event->modifiers()), pos.x(),
                   pos.y());
}

void Form1::closeEvent(QCloseEvent* event) {
    // Form_Unload runs before the close is accepted, whatever closed the window, a stop signal
    // included.
    Form_Unload();
    event->accept();
}

void Form1::Form_Unload() {
    // Settings are stored as they change, so nothing is saved here; a command paused in its event
    // processing stops there instead of resuming.
    Events::requestEnd();
    // quit ends the event loop even if other windows are still open.
    QCoreApplication::quit();
}
