#pragma once

#include <chrono>
#include <thread>

namespace lumbra::e2e {

using namespace std::chrono_literals;

// How long a step of a few events may take: a test's X server, window manager, program and tools share
// two loaded cores with another test's, and with whatever else runs there. A condition that holds returns
// at once, so only a wait that fails spends it all.
inline constexpr std::chrono::milliseconds kPatience = 30s;
// How long a step may take whose work grows with a picture at the size guard's limit, 2^28 pixels: reading
// it, composing a gigabyte canvas, inverting it. Half a second on an idle core, many seconds on loaded ones.
inline constexpr std::chrono::milliseconds kPatienceForTheLargestPicture = 5min;

// Polls the condition until it holds or the time is up; true if it held.
template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds timeout = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
}

}  // namespace lumbra::e2e
