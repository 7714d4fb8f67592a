#pragma once

#include <cstddef>
#include <cstdint>

namespace lumbra {

// Bytes that each row handed to unfilterPngRows must have after its end: pixels are read eight bytes at a
// time, and the Up filter reads and writes sixteen at a time into this slack. (The sample scaling of
// PngSixteenBitRows reads 32 bytes at a time, 30 at most past the row.)
inline constexpr std::size_t kPngUnfilterSlack = 32;

// Undoes the PNG filters of one scan line, or of two that follow each other, in place, for pixels of 2, 4,
// 6 or 8 bytes (the 16-bit kinds: grey, grey and alpha, RGB, RGBA). Each row is its filter byte, then
// `bytes` bytes, then the slack; `second` is null for one row. `above` is the unfiltered row above the
// first (its bytes without the filter byte; zeros above the picture's first row), with the slack too.
// libpng undoes these filters a byte at a time (its SIMD paths serve 3- and 4-byte pixels only); here each
// pixel is one step, all its bytes side by side. False for a filter type that PNG does not have.
bool unfilterPngRows(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* above, std::size_t bytes,
                     int pixelBytes);

}  // namespace lumbra
