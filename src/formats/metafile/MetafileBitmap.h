#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "raster/Surface.h"

namespace lumbra::metafile {

// A device-independent bitmap as metafiles carry it (an info header, its colours, then the pixels),
// decoded by our BMP reader; none when it is not a bitmap the reader takes. Pixels are 0xAARRGGBB,
// the top row first.
std::optional<Surface> decodeDib(std::span<const std::uint8_t> dib);

// A device-dependent bitmap of the older records: `bits` rows of `rowBytes` each, top row first, at 1,
// 24 or 32 bits a pixel. A 1-bit bitmap shows `zero` for its 0 bits and `one` for its 1 bits. None for
// other depths or when the bits are too short.
std::optional<Surface> decodeDeviceBitmap(std::span<const std::uint8_t> bits, int width, int height,
                                          int rowBytes, int bitsPerPixel, std::uint32_t zero,
                                          std::uint32_t one);

}  // namespace lumbra::metafile
