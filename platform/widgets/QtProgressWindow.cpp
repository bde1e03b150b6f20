/*
 * Shows a task's progress in a non-modal dialog that is built on the first show() call and not
 * before. The caller polls due() to decide when to call show(). show() updates two labels and a
 * bar, then runs Events::process. While the dialog exists, an application-wide event filter
 * swallows input aimed at the owner's window. Every way of cancelling (Esc, close, the Cancel
 * button) only sets cancelled_, which the dialog holds by reference and the caller reads through
 * cancelled(). The destructor removes the filter and hides the dialog.
 */
#include "platform/widgets/QtProgressWindow.h"

#include "platform/system/Events.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {

// The dialog asks to cancel instead of closing: Esc, the title bar's close button and Cancel all
// leave it up until the task has stopped.
class CountingDialog : public QDialog {
public:
    // The dialog holds a reference to the window's cancelled_; dialog_ is owned by the
    // QtProgressWindow, so the flag outlives the dialog.
    CountingDialog(QWidget* owner, bool& cancelled) : QDialog(owner), cancelled_(cancelled) {}

    // Esc and Cancel paths end here; skipping QDialog::reject keeps the dialog up.
    void reject() override { cancelled_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override {
        cancelled_ = true;
        // Ignoring the close event leaves the window open after the title bar's close button.
        event->ignore();
    }

private:
    bool& cancelled_;
};

// These types count as user input. Paint, resize and close events are not listed, so the owner's
// window still repaints and can be closed while input is swallowed.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
        return true;
    default:
        return false;
    }
}

QString megabytes(std::uint64_t bytes) {
    // Adding half a mebibyte before the integer division rounds to the nearest one: 1,572,864
    // bytes gives 2, and 524,287 gives 0.
    return QLocale().toString(static_cast<qulonglong>((bytes + 512 * 1024) / (1024 * 1024)));
}

} // namespace

// The clock starts at construction, so kShowAfterMs counts from the start of the task, not from
// the first due().
QtProgressWindow::QtProgressWindow(QWidget* owner, QString title) : owner_(owner), title_(std::move(title)) {
    started_.start();
}

QtProgressWindow::~QtProgressWindow() {
    // The filter is installed only in build, so a window that never appeared has nothing to undo.
    if (!dialog_) return;
    qApp->removeEventFilter(this);
    dialog_->hide();
}

bool QtProgressWindow::due() {
    // With no dialog yet, due turns true 500 ms after construction; afterwards it does so every 40
    // ms since the last show. lastShown_ is started in the same show that builds, so it is valid
    // whenever dialog_ exists.
    if (!dialog_) return started_.elapsed() >= kShowAfterMs;
    return lastShown_.elapsed() >= kShowEveryMs;
}

void QtProgressWindow::build() {
    dialog_ = std::make_unique<CountingDialog>(owner_.data(), cancelled_);
    dialog_->setWindowTitle(title_);
    auto* layout = new QVBoxLayout(dialog_.get());
    // A progress window has nothing to show at another size: no grip, no maximising.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    files_ = new QLabel(dialog_.get());
    bytes_ = new QLabel(dialog_.get());
    bar_ = new QProgressBar(dialog_.get());
    // A range of 1000 steps gives the bar tenths of a percent.
    bar_->setRange(0, 1000);
    bar_->setMinimumWidth(320);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog_.get());
    cancel->setObjectName(QStringLiteral("Cancel"));
    // The connection lives as long as dialog_. Disabling the button makes a second click do
    // nothing while the dialog waits for the task to stop.
    QObject::connect(cancel, &QPushButton::clicked, dialog_.get(), [this, cancel] {
        cancelled_ = true;
        cancel->setEnabled(false);
    });
    layout->addWidget(files_);
    layout->addWidget(bytes_);
    layout->addWidget(bar_);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    // The filter is installed application-wide because input reaches the owner's window through
    // its widgets and its native window alike.
    qApp->installEventFilter(this);
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void QtProgressWindow::show(const Progress& progress) {
    if (!dialog_) build();
    files_->setText(QStringLiteral("Files: %1 of %2 done").arg(progress.filesDone).arg(progress.files));
    bytes_->setText(
        QStringLiteral("Read: %1 MB of %2 MB").arg(megabytes(progress.bytesRead), megabytes(progress.bytesToRead)));
    // whole is at least 1, so an empty total never divides by zero, and the read is clamped to
    // whole so the bar stops at 1000. For example, 30 MiB of 120 MiB gives 250.
    const std::uint64_t whole = std::max<std::uint64_t>(progress.bytesToRead, 1);
    bar_->setValue(static_cast<int>(std::min<std::uint64_t>(progress.bytesRead, whole) * 1000 / whole));
    lastShown_.start();
    // Events run here between updates, during the task's own loop.
    Events::process();
}

bool QtProgressWindow::inOwnerWindow(QObject* watched) const {
    if (!owner_) return false;
    QWidget* ownerWindow = owner_->window();
    // Comparing top-level windows excludes the dialog and any other box, since each is a window of
    // its own.
    if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window() == ownerWindow;
    // The native window under the widgets sees the input first.
    auto* window = qobject_cast<QWindow*>(watched);
    return window && window == ownerWindow->windowHandle();
}

bool QtProgressWindow::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the event; the filter acts only while the dialog exists.
    return dialog_ && isInput(event->type()) && inOwnerWindow(watched);
}
