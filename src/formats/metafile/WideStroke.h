#pragma once

#include <span>

#include "raster/Grid.h"
#include "raster/RowSpans.h"

namespace lumbra::metafile {

// The pixels that a pen `width` pixels wide (2 or more) covers along an open chain of points, within rows
// first..last, as the classic platform widens a line: along each segment the band whose edges lie width
// / 2 either side of it, filled by the polygon rule (a pixel on its upper or left edge in, on its lower or
// right edge out), so that a slanted line is as thick across as a straight one; at each point the pen's
// disc (see PenStroke.h), which rounds the ends and the joins. A segment whose ends coincide adds
// nothing, as on the canvas. For an even width the band and the discs
// are centred half a pixel up and to the left of the points. A line along a row or a column covers what
// the canvas's wide segment covers.
RowSpans wideStroke(std::span<const PixelPoint> points, int width, std::int64_t first, std::int64_t last);

}  // namespace lumbra::metafile
