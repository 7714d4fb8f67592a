#pragma once

#include <span>
#include <vector>

#include "raster/RowSpans.h"
#include "raster/SegmentClip.h"
#include "raster/ShapeStyle.h"

namespace lumbra {

// The pixels inside closed polygons (polygon i is the next counts[i] points; each closes back to its
// first point), found row by row with a table of active edges: the edges sorted by their top rows enter
// the active list at their first row and leave it after their last, so the cost of a row grows with the
// edges crossing it and the memory with the edges. Pixel (i, j) is inside when the point (i, j) is, where
// a point on an edge counts for the side of the edge below and to the right of it: a row lying on a
// horizontal edge belongs to the polygon below the edge, a pixel on a left edge is in, one on a right edge
// out. So polygons that share an edge never share a pixel, and a rectangle from (l, t) to (r, b) covers
// l..r-1 by t..b-1.
class PolygonScan {
public:
    PolygonScan(std::span<const RealPoint> points, std::span<const int> counts, FillRule rule);

    // Adds the inside pixels of the rows of `into`, which lie below those of the calls before, and
    // normalises it.
    void addRows(RowSpans& into);

private:
    // An edge from its upper end to its lower one; `direction` is +1 when it was drawn downward.
    struct Edge {
        double topY, bottomY;
        double topX, slope;  // x at topY, and dx / dy
        int direction;
        std::int64_t firstRow, lastRow;  // the rows y with topY <= y < bottomY
    };
    struct Crossing {
        double x;
        const Edge* edge;
    };

    void sortCrossings();

    FillRule rule_;
    std::vector<Edge> edges_;  // by their first rows
    std::size_t next_ = 0;     // the first edge not yet active
    std::vector<const Edge*> active_;
    std::vector<Crossing> crossings_;
};

// All the rows of `into` at once.
void addPolygonInterior(RowSpans& into, std::span<const RealPoint> points, std::span<const int> counts,
                        FillRule rule);

}  // namespace lumbra
