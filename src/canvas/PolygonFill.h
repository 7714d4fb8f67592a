#pragma once

#include <span>

#include "canvas/RowSpans.h"
#include "canvas/SegmentClip.h"
#include "canvas/ShapeStyle.h"

namespace lumbra {

// Adds to `into` the pixels inside closed polygons (polygon i is the next counts[i] points; each closes
// back to its first point). Pixel (i, j) is inside when the point (i, j) is, where a point on an edge
// counts for the side of the edge below and to the right of it: a row lying on a horizontal edge belongs
// to the polygon below the edge, a pixel on a left edge is in, one on a right edge out. So polygons that
// share an edge never share a pixel, and a rectangle from (l, t) to (r, b) covers l..r-1 by t..b-1.
// Only the rows of `into` are looked at, and the cost of a row grows with the edges crossing it.
void addPolygonInterior(RowSpans& into, std::span<const RealPoint> points, std::span<const int> counts,
                        FillRule rule);

}  // namespace lumbra
