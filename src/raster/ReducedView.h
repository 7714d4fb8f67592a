#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "raster/Surface.h"
#include "raster/ZoomLevel.h"

namespace lumbra {

// The image as a level below 1 shows it: each screen pixel the average of the image pixels it covers, not
// a sample of one. It is made a tile of the screen at a time, for the tiles that are shown, and kept until
// the image or the level changes, or a drawing touches a tile: panning a fitted photo only shows tiles
// again. Pixels come out as 0xFFRRGGBB.
class ReducedView {
public:
    static constexpr int kTile = 256;

    // Forgets every tile; from now on the tiles show the image at this level.
    void reset(ZoomLevel level);
    ZoomLevel level() const { return level_; }
    // Forgets the tiles that show any of these image pixels.
    void forget(const PixelRect& pixels);
    // The tile whose top left screen pixel is (column * kTile, row * kTile) of the image's reduced view,
    // cut at the view's right and bottom edges.
    const Surface& tile(const Surface& image, int column, int row);

private:
    static std::uint64_t keyOf(int column, int row) {
        return std::uint64_t(std::uint32_t(column)) << 32 | std::uint32_t(row);
    }

    ZoomLevel level_;
    std::unordered_map<std::uint64_t, Surface> tiles_;
    std::size_t heldBytes_ = 0;
};

// The screen pixels, across or down, that an image of `pixels` shows as at this level: at least one.
int reducedLength(ZoomLevel level, int pixels);

// Averages the image pixels under the screen rectangle at (left, top), `width` by `height` screen pixels,
// into `out` (which is that size). Each screen pixel covers the image pixels that land in it; the last
// screen pixel of a row or column also covers what is left of the image beyond it.
void averageOnto(const Surface& image, ZoomLevel level, int left, int top, Surface& out);

}  // namespace lumbra
