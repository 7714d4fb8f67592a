#include "runtime/QuietBrokenPipe.h"

#include <pthread.h>

#include <ctime>

namespace lumbra {
namespace {

sigset_t brokenPipe() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

bool brokenPipePending() {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

// A write raises SIGPIPE at the thread that wrote, so blocking it for this thread alone is enough.
QuietBrokenPipe::QuietBrokenPipe() {
    const sigset_t set = brokenPipe();
    pthread_sigmask(SIG_BLOCK, &set, &oldMask_);
    alreadyPending_ = brokenPipePending();
}

QuietBrokenPipe::~QuietBrokenPipe() {
    if (!alreadyPending_ && brokenPipePending()) {
        const sigset_t set = brokenPipe();
        const timespec now{};
        sigtimedwait(&set, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

}  // namespace lumbra
