#pragma once

#include <chrono>
#include <thread>

namespace lumbra::e2e {

// Long enough for a loaded two-core machine; a condition that holds returns at once.
inline constexpr std::chrono::milliseconds kPatience{10000};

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
