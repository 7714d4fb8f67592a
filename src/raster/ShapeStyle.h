#pragma once

#include <cstdint>
#include <optional>

#include "raster/Brush.h"
#include "raster/ClipRegion.h"

namespace lumbra {

// The styles of a 1-pixel pen: on and off runs along the line, counted in steps along its major axis
// and carried on from one segment of a chain to the next. Dash: 18 on, 6 off; dot: 3 and 3; dash-dot:
// 9, 6, 3, 6; dash-dot-dot: 9, 3, 3, 3, 3, 3. Wider pens draw solid, as the classic platform's wide
// cosmetic pens do.
enum class PenDash { Solid, Dash, Dot, DashDot, DashDotDot };

// Which points a set of closed polygons encloses: an odd number of edge crossings on a ray (alternate), or
// a non-zero sum of the edges' directions (winding).
enum class FillRule { Alternate, Winding };

// The pen of an outlined shape. The off runs of a styled pen take `gapColour` when given (an opaque
// background) and are left alone otherwise.
struct ShapePen {
    std::uint32_t colour = 0;
    int width = 1;
    PenDash dash = PenDash::Solid;
    std::optional<std::uint32_t> gapColour;
};

// How an outlined and filled shape draws: the outline with the pen, the inside (what the outline leaves
// of the shape) with the brush, both through the binary raster operation of `drawMode` and only inside
// `clip` when one is given. No pen draws no outline, and the inside then reaches the shape's edge; no
// brush leaves the inside alone.
struct ShapeStyle {
    std::optional<ShapePen> pen;
    std::optional<Brush> brush;
    int drawMode = 13;
    const ClipRegion* clip = nullptr;
};

}  // namespace lumbra
