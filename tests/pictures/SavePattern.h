#pragma once

#include "raster/Surface.h"

namespace lumbra {

// A canvas whose pixels differ from their neighbours and from row to row, so that any bytes of its BMP
// file out of place, or missing, show.
inline Surface savePattern(int width, int height) {
    Surface canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            canvas.setPixel(x, y, (std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u) & 0xFFFFFFu);
    return canvas;
}

}  // namespace lumbra
