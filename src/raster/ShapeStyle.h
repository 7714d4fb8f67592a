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

// The pen that outlines a shape or draws a line: its colour (0xRRGGBB), its width in pixels and its
// dashes. The off runs of a styled pen take `gapColour` when given (an opaque background) and are left
// alone otherwise.
struct ShapePen {
    std::uint32_t colour = 0;
    int width = 1;
    PenDash dash = PenDash::Solid;
    std::optional<std::uint32_t> gapColour;
};

// How every primitive of a surface draws: the outline (or the line, or the dot) with the pen, the inside
// (what the outline leaves of the shape) with the brush, both through the binary raster operation of
// `drawMode` (1 to 16; any other draws nothing) and only inside `clip` when one is given. No pen draws no
// outline, and the inside then reaches the shape's edge; no brush leaves the inside alone.
struct ShapeStyle {
    std::optional<ShapePen> pen;
    std::optional<Brush> brush;
    int drawMode = 13;
    const ClipRegion* clip = nullptr;

    // A solid pen and no brush: how a line or a dot draws, or an outline with its inside left alone.
    static ShapeStyle solidPen(std::uint32_t colour, int width = 1, int drawMode = 13) {
        ShapeStyle style;
        style.pen.emplace().colour = colour;
        style.pen->width = width;
        style.drawMode = drawMode;
        return style;
    }
    // A brush and no pen: how an area is filled, or a shape covered without an outline.
    static ShapeStyle filling(const Brush& brush, int drawMode = 13, const ClipRegion* clip = nullptr) {
        ShapeStyle style;
        style.brush = brush;
        style.drawMode = drawMode;
        style.clip = clip;
        return style;
    }
    // This style with its inside covered with a solid colour, or left alone when none.
    ShapeStyle withFill(std::optional<std::uint32_t> colour) const {
        ShapeStyle style = *this;
        style.brush = colour ? std::optional(Brush::solid(*colour)) : std::nullopt;
        return style;
    }
    // This style with its inside in the pen's colour: a shape covered whole, outline area included.
    ShapeStyle filledWithPen() const { return withFill(pen ? std::optional(pen->colour) : std::nullopt); }
};

}  // namespace lumbra
