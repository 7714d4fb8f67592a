#pragma once

#include <csignal>

namespace lumbra {

// While it lives, a write into a pipe or socket whose reader has gone fails with EPIPE on this thread
// instead of ending the program with SIGPIPE: a save into a FIFO must not take the window with it when the
// reader stops. A SIGPIPE that such a write raises is taken back before the thread's old mask returns.
class QuietBrokenPipe {
public:
    QuietBrokenPipe();
    ~QuietBrokenPipe();
    QuietBrokenPipe(const QuietBrokenPipe&) = delete;
    QuietBrokenPipe& operator=(const QuietBrokenPipe&) = delete;

private:
    sigset_t oldMask_{};
    bool alreadyPending_ = false;
};

}  // namespace lumbra
