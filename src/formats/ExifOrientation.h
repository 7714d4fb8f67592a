#pragma once

#include <cstdint>
#include <span>

namespace lumbra {

// The way up a camera recorded a JPEG photograph: the orientation tag (0x0112) of the EXIF block's first
// directory, 1 to 8, stored as a SHORT, a LONG or a signed LONG in either byte order. 1 (as stored) when
// the file has no EXIF block, no orientation, a value out of range, or a block that is cut short or
// malformed anywhere on the way.
int exifOrientation(std::span<const std::uint8_t> jpeg);

}  // namespace lumbra
