#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace lumbra {

// What one step did in a process of its own: how far the process's resident memory rose above what it
// held before, at its peak, and the error number the step ended in (0 for none).
struct PeakOutcome {
    std::int64_t riseBytes = -1;
    int errorNumber = -1;
};

// What the sanitizers hold beside what a step holds, for a peak bound on `bytes` of pixels: shadow memory,
// an eighth of what is allocated, and freed blocks held back to catch a use after free (256 MB at most).
inline constexpr std::int64_t sanitizerSlack(std::int64_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    return bytes / 8 + (std::int64_t{256} << 20);
#else
    static_cast<void>(bytes);
    return 0;
#endif
}

inline std::int64_t statusKibibytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(field.size()));
    return -1;
}

// Runs `step` (which returns an error number) in a forked child, so that the peak is the step's alone.
// `before` runs first, outside what is measured: a child maps the pages of the parent's memory files only
// as it reads them, so a step that reads a big picture must have it read once before it starts.
template <class Step, class Before = void (*)()>
PeakOutcome peakOf(
    Step step, Before before = [] {}) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        before();
        const std::int64_t resident = statusKibibytes("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        PeakOutcome outcome;
        outcome.errorNumber = step();
        outcome.riseBytes = (statusKibibytes("VmHWM:") - resident) * 1024;
        const bool told = ::write(channel[1], &outcome, sizeof outcome) == ssize_t(sizeof outcome);
        ::_exit(told ? 0 : 1);
    }
    ::close(channel[1]);
    PeakOutcome outcome;
    if (child < 0 || ::read(channel[0], &outcome, sizeof outcome) != ssize_t(sizeof outcome)) outcome = {};
    ::close(channel[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return outcome;
}

}  // namespace lumbra
