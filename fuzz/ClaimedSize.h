#pragma once

#include <cstdint>
#include <span>

namespace lumbra::fuzz {

// A few bytes may rightly claim a picture of a gigabyte (an RLE bitmap that ends at once, a JPEG cut
// short), and making it takes longer than the fuzzer gives one input. The targets that read whole
// picture files leave those that claim more than a megapixel to the tests of large pictures (a larger
// picture takes the same paths row for row, and clearing it would take most of the fuzzer's time), and
// read every smaller one whole.
inline constexpr std::int64_t kLargestFuzzedPicture = std::int64_t{1} << 20;

// The most pixels that a picture file's headers claim, as far as they can be read, for any of the
// images that the loader may decode: BMP headers as our reader reads them, a PNG's header chunk, a GIF's
// logical screen, every image an icon lists, a JPEG's frame as Qt reads it. 0 when nothing can be read.
std::int64_t claimedPixels(std::span<const std::uint8_t> file);

}  // namespace lumbra::fuzz
