#pragma once

#include "platform/system/ProgressWindow.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

// The progress window on a Qt dialog over `owner`. It appears after half a second. While it shows,
// every input event for the owner's window is dropped on arrival (not queued to run later), but the
// window still repaints and may still be closed: a modal dialog would also hold back the close of
// the main window, which must end the program at once. Boxes a report opens meanwhile are windows
// of their own and take input as ever.
class QtProgressWindow : public QObject, public ProgressWindow {
public:
    QtProgressWindow(QWidget* owner, QString title);
    ~QtProgressWindow() override;

    // How long a task runs before the window appears, and how often it is shown again.
    static constexpr qint64 kShowAfterMs = 500;
    static constexpr qint64 kShowEveryMs = 40;

    bool due() override;
    void show(const Progress& progress) override;
    bool cancelled() const override { return cancelled_; }

    // The dialog once it has appeared, for tests.
    QDialog* dialog() const { return dialog_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // Whether `watched` is the owner's window or a widget in it (the dialog is a window of its own).
    bool inOwnerWindow(QObject* watched) const;

    QPointer<QWidget> owner_;
    QString title_;
    QElapsedTimer started_;
    QElapsedTimer lastShown_;
    std::unique_ptr<QDialog> dialog_;
    QLabel* files_ = nullptr;
    QLabel* bytes_ = nullptr;
    QProgressBar* bar_ = nullptr;
    bool cancelled_ = false;
};
