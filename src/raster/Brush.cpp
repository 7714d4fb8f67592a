/*
 * Makes brushes and turns them into per-cell raster operations. A hatch is expanded into 64
 * colours and a mask of painted cells, then built as an ordinary pattern; BrushOp::of() later
 * combines colours, mask and draw mode into one operation per cell, or a single one for a solid
 * brush.
 */
#include "raster/Brush.h"

namespace lumbra {
namespace {

// Each hatch as eight rows of eight cells, the top bit the left cell.
constexpr std::array<std::array<std::uint8_t, 8>, 6> kHatchRows = {{
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal, down to the right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal, up to the right
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
}};

}  // namespace

Brush Brush::solid(std::uint32_t colour) {
    Brush brush;
    brush.colour_ = colour;
    return brush;
}

Brush Brush::pattern(const std::array<std::uint32_t, 64>& colours, std::uint64_t shown) {
    Brush brush;
    brush.cells_ = std::make_shared<const std::array<std::uint32_t, 64>>(colours);
    brush.shown_ = shown;
    return brush;
}

Brush Brush::hatched(Hatch hatch, std::uint32_t colour, std::optional<std::uint32_t> background) {
    std::array<std::uint32_t, 64> colours{};
    std::uint64_t shown = 0;
    // The enum value is the row index, so Hatch and kHatchRows must keep the same order.
    const auto& rows = kHatchRows[std::size_t(hatch)];
    for (std::size_t y = 0; y < 8; ++y) {
        for (std::size_t x = 0; x < 8; ++x) {
            // Bit 7 is column 0: for a row of 0x08 only x = 4 gives 1, as 0x08 >> 3 is 1.
            const bool line = rows[y] >> (7 - x) & 1;
            const std::size_t at = y * 8 + x;
            colours[at] = line ? colour : background.value_or(0);
            // Without a background the gaps' bits stay clear, so their placeholder colour 0 is not
            // painted.
            if (line || background) shown |= std::uint64_t(1) << at;
        }
    }
    return pattern(colours, shown);
}

std::optional<BrushOp> BrushOp::of(const Brush& brush, int drawMode) {
    if (brush.isSolid()) {
        const std::optional<RasterOp> op = RasterOp::forMode(drawMode, brush.colourAt(0, 0));
        if (!op) return std::nullopt;
        return uniform(*op);
    }
    // Rejects a bad mode once, since the loop dereferences forMode() unchecked for every shown
    // cell.
    if (!RasterOp::forMode(drawMode, 0)) return std::nullopt;
    BrushOp result;
    result.uniform_ = false;
    for (std::int64_t y = 0; y < 8; ++y)
        for (std::int64_t x = 0; x < 8; ++x)
            result.cells_[std::size_t(y * 8 + x)] =
                brush.shownAt(x, y) ? *RasterOp::forMode(drawMode, brush.colourAt(x, y)) : RasterOp{};
    return result;
}

// Fills all 64 cells so that at() and uniformOp() agree.
BrushOp BrushOp::uniform(RasterOp op) {
    BrushOp result;
    result.cells_.fill(op);
    return result;
}

}  // namespace lumbra
