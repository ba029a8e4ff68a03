#include "base/output_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int cleanupSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int signalCount = 3;

struct TemporarySlot {
    volatile sig_atomic_t live;
    int folder;
    char name[32];
};
constexpr int slotCount = 4;
TemporarySlot slots[slotCount];

struct sigaction previousActions[signalCount];
volatile sig_atomic_t installed[signalCount];
int handlerUsers = 0;  // held temporaries and in-place writes
volatile sig_atomic_t inPlaceWrites = 0;
volatile sig_atomic_t deferredSignal = 0;

int streamWrites = 0;
struct sigaction previousPipeAction;

// A limit on the size of files (ulimit -f) ends the program with SIGXFSZ by
// default when a write or a reservation goes past it; ignored, the call fails
// with EFBIG, which the writer reports like a full disk.
struct sigaction previousSizeAction;
volatile sig_atomic_t sizeSignalIgnored = 0;

int indexOf(int signal) {
    for (int i = 0; i < signalCount; ++i)
        if (cleanupSignals[i] == signal) return i;
    return -1;
}

void restore(int i) {
    // Clear for a signal that install() left ignored and for one the handler has already restored,
    // so a second call does nothing.
    if (!installed[i]) return;
    installed[i] = 0;
    ::sigaction(cleanupSignals[i], &previousActions[i], nullptr);
}

void onSignal(int signal) {
    if (inPlaceWrites > 0) {
        // Holds one number: if SIGINT and then SIGTERM arrive during the write, SIGTERM is the one
        // raised at its end.
        deferredSignal = signal;
        return;
    }
    for (TemporarySlot& slot : slots)
        if (slot.live) ::unlinkat(slot.folder, slot.name, 0);
    // The signal's previous effect, now: it is blocked in this handler, so
    // it arrives when the handler returns.
    const int i = indexOf(signal);
    if (i >= 0) restore(i);
    ::raise(signal);
}

void install() {
    for (int i = 0; i < signalCount; ++i) {
        struct sigaction current {};
        ::sigaction(cleanupSignals[i], nullptr, &current);
        if (current.sa_handler == SIG_IGN) continue;  // nohup and the like stay in force
        struct sigaction ours {};
        ours.sa_handler = onSignal;
        ours.sa_flags = SA_RESTART;
        sigemptyset(&ours.sa_mask);
        for (const int s : cleanupSignals) sigaddset(&ours.sa_mask, s);
        previousActions[i] = current;
        ::sigaction(cleanupSignals[i], &ours, nullptr);
        installed[i] = 1;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &previousSizeAction);
    sizeSignalIgnored = 1;
}

void use() {
    if (handlerUsers++ == 0) install();
}

void unuse() {
    if (--handlerUsers > 0) return;
    for (int i = 0; i < signalCount; ++i) restore(i);
    if (sizeSignalIgnored) ::sigaction(SIGXFSZ, &previousSizeAction, nullptr);
    sizeSignalIgnored = 0;
}

// Keeps the three signals away from this thread while the table changes.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t old_;
};

HeldSignals::HeldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : cleanupSignals) sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
}

HeldSignals::~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace

int holdTemporary(int folder, const char* name) {
    // The terminating null must fit too, so 31 characters is the longest name; ".kivsave-" plus
    // six letters takes 16 bytes.
    if (std::strlen(name) >= sizeof slots[0].name) return -1;
    const HeldSignals held;
    for (int i = 0; i < slotCount; ++i) {
        if (slots[i].live) continue;
        slots[i].folder = folder;
        std::strcpy(slots[i].name, name);
        // Set after the folder and name, which the handler reads only for live slots.
        slots[i].live = 1;
        use();
        return i;
    }
    return -1;
}

void releaseTemporary(int slot) {
    // A hold that returned -1 never reached use(), so its release must leave the count alone.
    if (slot < 0 || slot >= slotCount) return;
    const HeldSignals held;
    slots[slot].live = 0;
    unuse();
}

void beginInPlaceWrite() {
    const HeldSignals held;
    inPlaceWrites = inPlaceWrites + 1;
    use();
}

void endInPlaceWrite() {
    const HeldSignals held;
    // The file is complete: a signal that came meanwhile takes its effect
    // once the signals are let through again, as it would have without us.
    inPlaceWrites = inPlaceWrites - 1;
    if (inPlaceWrites == 0 && deferredSignal != 0) {
        ::raise(deferredSignal);
        deferredSignal = 0;
    }
    // Runs before `held` unblocks the signals, so if this was the last user, the raised signal
    // meets the restored action.
    unuse();
}

void beginStreamWrite() {
    // Only the outermost stream saves the old action; a nested save would record SIG_IGN as the
    // one to restore.
    if (streamWrites++ > 0) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previousPipeAction);
}

void endStreamWrite() {
    if (--streamWrites > 0) return;
    ::sigaction(SIGPIPE, &previousPipeAction, nullptr);
}
