#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "raster/ExactMath.h"
#include "raster/Grid.h"
#include "raster/SegmentClip.h"

namespace lumbra {

// What a pen of width w covers from one position to another: every pixel whose centre lies within
// sqrt(w * w - 2) / 2 (just under w / 2) of the segment between the two pen centres, which is the band
// along it plus the pen disc at each end, one convex region. The pen disc is w pixels across; for even w
// its centre sits half a pixel up and to the left of the pen position, so the odd pixel falls up and left.
// From a position to itself it is a single disc: w = 1 one pixel, 2 a 2 x 2 square, 3 a plus of 5,
// 5 21 pixels, and round beyond. With w = 1 it covers the pixels that lie on the segment. Exact for
// positions within +-kFarCoordinate and widths up to kWidestPen.
class PenStroke {
public:
    PenStroke(PixelPoint from, PixelPoint to, int width);

    // The rows the stroke may cover.
    std::int64_t firstRow() const { return ceilDiv<std::int64_t>(std::min(b0_, b1_) - reach_, 2); }
    std::int64_t lastRow() const { return floorDiv<std::int64_t>(std::max(b0_, b1_) + reach_, 2); }
    // The columns it may cover.
    std::int64_t firstColumn() const { return ceilDiv<std::int64_t>(std::min(a0_, a1_) - reach_, 2); }
    std::int64_t lastColumn() const { return floorDiv<std::int64_t>(std::max(a0_, a1_) + reach_, 2); }

    // The pixels of row y that the stroke covers (one run, as the region is convex), or none.
    std::optional<Span> span(std::int64_t y) const;

    // The segment between the pen centres, in pixels; no pixel lies further than width / 2 from it.
    RealSegment centreLine() const {
        return {{0.5 * double(a0_), 0.5 * double(b0_)}, {0.5 * double(a1_), 0.5 * double(b1_)}};
    }

private:
    std::optional<Span> discSpan(std::int64_t a, std::int64_t b, std::int64_t row2) const;
    std::optional<Span> bandSpan(std::int64_t row2) const;

    // Distances and centres are in half pixels, so even pens have integer centres: a pixel (x, y) is the
    // point (2x, 2y), the pen centres are (a0, b0) and (a1, b1).
    std::int64_t reach2_;  // the squared radius, w * w - 2 (0 for w = 1)
    std::int64_t reach_;   // floor of the radius
    std::int64_t a0_, b0_, a1_, b1_;
    Int128 dx_, dy_, length2_;
    Int128 bandLimit_;  // floor(radius * length): a pixel is in the band when |cross product| <= this
};

}  // namespace lumbra
