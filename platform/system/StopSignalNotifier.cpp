/*
 * Turns SIGINT, SIGTERM and SIGHUP into Qt signals through a pipe. The handler tell writes the
 * signal number as one byte, the QSocketNotifier wakes the event loop on the read end, and
 * readPipe emits stopped for each byte and records the first number in received_. The constructor
 * saves each earlier action before installing tell, and the destructor restores them before
 * closing the pipe.
 */
#include "platform/system/StopSignalNotifier.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP};

// Atomic, so a handler running at any moment reads either -1 or a whole descriptor.
std::atomic<int> writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction before[std::size(kStops)];

// Only write(2), which is async-signal-safe; errno is the interrupted code's.
void tell(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const int fd = writeEnd.load();
    // The write end is non-blocking, so when the pipe is full the byte is dropped rather than
    // stalling the handler.
    if (fd >= 0) (void)!::write(fd, &number, 1);
    errno = saved;
}

} // namespace

StopSignalNotifier::StopSignalNotifier(QObject* parent) : QObject(parent) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return; // no pipe: the signals keep their handling
    writeEnd.store(pipe_[1]);
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignalNotifier::readPipe);
    for (std::size_t i = 0; i < std::size(kStops); ++i) {
        ::sigaction(kStops[i], nullptr, &before[i]);
        if (before[i].sa_handler == SIG_IGN) continue; // started ignoring it, as under nohup
        struct sigaction action {};
        action.sa_handler = tell;
        // SA_RESTART lets system calls the signal interrupts resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(kStops[i], &action, nullptr);
    }
}

StopSignalNotifier::~StopSignalNotifier() {
    if (pipe_[0] < 0) return;
    for (std::size_t i = 0; i < std::size(kStops); ++i)
        ::sigaction(kStops[i], &before[i], nullptr);
    // Cleared only after the earlier actions are back, so that tell no longer writes to the pipe
    // about to be closed.
    writeEnd.store(-1);
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void StopSignalNotifier::readPipe() {
    unsigned char numbers[16];
    ssize_t got = 0;
    // Reads until the non-blocking pipe is empty, so that several signals queued before one
    // wake-up all arrive.
    while ((got = ::read(pipe_[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            if (received_ == 0) received_ = numbers[i];
            emit stopped(numbers[i]);
        }
    }
}
