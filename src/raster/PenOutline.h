#pragma once

#include <span>

#include "raster/Grid.h"
#include "raster/RowSpans.h"
#include "raster/ShapeStyle.h"

namespace lumbra {

class Surface;

// Gathers the pixels that a pen of `width` covers along the chain of points (closed: back to the first
// point), clipped to the surface, as one region: with width 1, each segment is the 1-pixel segment
// (start drawn, end not), so the segments of a chain meet without sharing a pixel; wider, the union of
// the strokes along the segments, whose round caps make round joins. A segment whose ends coincide adds
// nothing. The off runs of a styled pen go to `gaps` when given. Nothing is merged yet: the chains of a
// shape are all added, then `finishOutline` merges them once (merging after each chain made a shape of
// many small polygons cost the square of their number).
void addPenOutline(Surface& surface, RowSpans& drawn, RowSpans* gaps, std::span<const PixelPoint> points,
                   bool closed, int width, PenDash dash);

// Puts what the chains added in order, and leaves in `gaps` only what no chain's pen drew.
void finishOutline(RowSpans& drawn, RowSpans& gaps);

}  // namespace lumbra
