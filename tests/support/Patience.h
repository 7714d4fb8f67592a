#pragma once

namespace lumbra {

// How long a widget test waits for its own process to get somewhere: a window exposed or active, a move
// through the platform, a folder listed or a picture read on another thread. Milliseconds on an idle
// machine, seconds on two loaded cores; QTest's default of five is outlasted there. A condition that holds
// returns at once, so only a wait that fails spends it all.
inline constexpr int kPatienceMs = 30000;

}  // namespace lumbra
