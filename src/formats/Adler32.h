#pragma once

#include <cstddef>
#include <cstdint>

namespace lumbra {

// The Adler-32 check sum of zlib streams, carried on from `adler` over `count` more bytes (1 to start):
// sixteen bytes a step with SSE2, where zlib 1.2 sums one at a time and takes a sixth of a 16-bit PNG's
// decoding.
std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* bytes, std::size_t count);

}  // namespace lumbra
