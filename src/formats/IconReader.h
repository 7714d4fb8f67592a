#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "raster/Picture.h"

namespace lumbra {

// Decodes a PNG stream that an icon holds as one of its images; throws a FormatError when it cannot, or
// PictureTooLarge.
using IconPngDecoder = std::function<Picture(std::span<const std::uint8_t>)>;

// Reads an icon or cursor file. It holds one picture in several sizes and depths; the largest, deepest
// one is the one worth editing: most pixels as the directory gives them, then most bits a pixel, then
// alpha (directory order among equals). When it does not decode, the next in that order is taken. DIB
// images go through our BMP reader (IconBitmap.h), PNG images through `decodePng`.
//
// The work is bounded whatever the directory says: images that share their data (offset and size) are
// decoded once, and after three images have failed no other is tried, so that a small file listing one
// huge broken image 255 times costs one decode. When none decodes, the first failure is thrown again: a
// FormatError, or PictureTooLarge when the richest image is too large to hold. A directory that does not hold
// together, or whose images all lie outside the file, is a FormatError.
Picture readIcon(std::span<const std::uint8_t> file, const IconPngDecoder& decodePng);

}  // namespace lumbra
