#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace lumbra {

// Where an encoder puts a file's bytes, piece after piece in file order; it may throw to stop the encoder.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

}  // namespace lumbra
