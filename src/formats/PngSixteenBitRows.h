#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "formats/PngImageData.h"
#include "raster/Surface.h"

namespace lumbra {

// How the 16-bit samples of a picture make its pixels.
struct SixteenBitLayout {
    int channels = 3;  // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
    // The colour of the tRNS chunk (grey first), for grey and RGB.
    std::optional<std::array<std::uint16_t, 3>> transparent;
};

// Reads the rows of a picture of 16-bit samples, not interlaced, from its image data into `pixels` as
// 0xAARRGGBB, as libpng with the transforms Lumbra asked of it gave them: each sample rounded to the nearest
// of 8 bits, (v * 255 + 32895) >> 16; the tRNS colour, compared on all 16 bits, transparent with its colour
// kept. Raises 481 for a row of a filter type that PNG does not have, and as `data` refuses.
void readSixteenBitRows(PngImageData& data, const SixteenBitLayout& layout, Surface& pixels);

}  // namespace lumbra
