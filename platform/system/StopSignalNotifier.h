#pragma once

#include <QObject>

class QSocketNotifier;

// The stop signals (SIGINT, SIGTERM, SIGHUP) told to a program with an event loop, the window, as
// a Qt signal in its own good time: the handler only writes the signal's number into a pipe, and
// the event loop reads it there. One object at a time; the signals take their former handling
// again when it goes.
class StopSignalNotifier : public QObject {
    Q_OBJECT
public:
    explicit StopSignalNotifier(QObject* parent = nullptr);
    ~StopSignalNotifier() override;
    StopSignalNotifier(const StopSignalNotifier&) = delete;
    StopSignalNotifier& operator=(const StopSignalNotifier&) = delete;

    // The number of the first stop signal received, or 0.
    int received() const { return received_; }

signals:
    void stopped(int signal);

private:
    void readPipe();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};
