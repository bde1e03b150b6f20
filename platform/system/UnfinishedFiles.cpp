/*
 * Keeps a fixed table of file names that a stop-signal handler may unlink. make() creates a file
 * and records its name with stop signals blocked. forget() frees the name's slot, and removeAll()
 * unlinks the name of every slot marked Known.
 */
#include "platform/system/UnfinishedFiles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int kSlots = 8;

// A slot goes Free, then Filling once claimed and while its name is copied, then Known once the
// name is complete, then Free again through forget(). removeAll() skips Filling slots, so it never
// reads a half-copied name.
enum State : int { Free, Filling, Known };

struct Slot {
    std::atomic<int> state{Free};
    char name[PATH_MAX];
};
// A handler may only touch atomics that take no lock.
static_assert(std::atomic<int>::is_always_lock_free);

Slot entries[kSlots];

// The signals that stop the program, held back while a file is made and written down.
class StopsHeldBack {
public:
    StopsHeldBack() {
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&stops, signal);
        pthread_sigmask(SIG_BLOCK, &stops, &before_);
    }
    ~StopsHeldBack() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    StopsHeldBack(const StopsHeldBack&) = delete;
    StopsHeldBack& operator=(const StopsHeldBack&) = delete;

private:
    sigset_t before_;
};

int claim(const QByteArray& name) {
    // The name and its terminating NUL must fit in PATH_MAX. A longer name gets no slot, though
    // its file still exists.
    if (name.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = Free;
        // The compare-exchange lets only one caller take a Free slot.
        if (!entries[i].state.compare_exchange_strong(expected, Filling)) continue;
        std::memcpy(entries[i].name, name.constData(), static_cast<std::size_t>(name.size()) + 1);
        // The release store pairs with the acquire load in removeAll(), so the copied name is
        // visible before Known is.
        entries[i].state.store(Known, std::memory_order_release);
        return i;
    }
    return -1;
}

} // namespace

namespace UnfinishedFiles {

int make(QByteArray& nameTemplate, int& slot) {
    // A stop signal arriving between mkostemp and claim stays pending until `held` is destroyed,
    // when the name is already written down.
    const StopsHeldBack held;
    const int fd = ::mkostemp(nameTemplate.data(), O_CLOEXEC);
    // Saved so that the caller sees the errno set by mkostemp.
    const int error = errno;
    slot = fd >= 0 ? claim(nameTemplate) : -1;
    errno = error;
    return fd;
}

void forget(int slot) {
    // Any out-of-range slot, such as -1 from a failed make(), is ignored.
    if (slot >= 0 && slot < kSlots) entries[slot].state.store(Free, std::memory_order_release);
}

void removeAll() noexcept {
    for (Slot& slot : entries)
        if (slot.state.load(std::memory_order_acquire) == Known) ::unlink(slot.name);
}

} // namespace UnfinishedFiles
