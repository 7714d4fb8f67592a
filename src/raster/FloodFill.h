#pragma once

#include <cstdint>

#include "raster/ClipRegion.h"
#include "raster/RowSpans.h"
#include "raster/Surface.h"

namespace lumbra::metafile {

// The pixels a flood fill from (x, y) reaches, moving up, down, left and right: those whose colour is not
// `colour` (a border fill) or is `colour` (a surface fill), within the clip region when one is given.
// Empty when the start is off the surface, outside the clip or not such a pixel.
RowSpans floodArea(const Surface& surface, std::int64_t x, std::int64_t y, std::uint32_t colour,
                   bool toBorder, const ClipRegion* clip);

}  // namespace lumbra::metafile
