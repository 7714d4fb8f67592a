/*
 * Turns a pen segment into one run of pixels per row, in integers on a half-pixel grid. The
 * constructor fixes the centres, the squared radius and the band limit; span then cuts a row with
 * both end discs and the band between them, and joins the pieces.
 */
#include "raster/PenStroke.h"

#include <algorithm>

namespace lumbra {

PenStroke::PenStroke(PixelPoint from, PixelPoint to, int width) {
    const std::int64_t w = penWidth(width);
    const std::int64_t evenShift = w % 2 == 0 ? 1 : 0;
    // Width 1 would give -1, so it is raised to 0.
    reach2_ = std::max<std::int64_t>(w * w - 2, 0);
    reach_ = isqrt(reach2_);
    a0_ = 2 * from.x - evenShift;
    b0_ = 2 * from.y - evenShift;
    a1_ = 2 * to.x - evenShift;
    b1_ = 2 * to.y - evenShift;
    dx_ = a1_ - a0_;
    dy_ = b1_ - b0_;
    length2_ = dx_ * dx_ + dy_ * dy_;
    bandLimit_ = isqrt(Int128(reach2_) * length2_);
}

std::optional<Span> PenStroke::span(std::int64_t y) const {
    const std::int64_t row2 = 2 * y;
    std::optional<Span> result;
    for (const std::optional<Span>& part :
         {discSpan(a0_, b0_, row2), discSpan(a1_, b1_, row2), bandSpan(row2)}) {
        if (!part) continue;
        if (result) {
            // Taking the outer ends fills no false gap, because the whole region is convex.
            result->left = std::min(result->left, part->left);
            result->right = std::max(result->right, part->right);
        } else {
            result = part;
        }
    }
    return result;
}

std::optional<Span> PenStroke::discSpan(std::int64_t a, std::int64_t b, std::int64_t row2) const {
    const std::int64_t v = row2 - b;
    // Also keeps the isqrt argument from going negative.
    if (v < -reach_ || v > reach_) return std::nullopt;
    const std::int64_t half = isqrt(reach2_ - v * v);
    // Rounds inward to whole pixels: width 2 at x = 0 has a = -1 and, on row 0, half = 1, giving
    // columns -1..0.
    const Span span{ceilDiv<std::int64_t>(a - half, 2), floorDiv<std::int64_t>(a + half, 2)};
    if (span.isEmpty()) return std::nullopt;
    return span;
}

std::optional<Span> PenStroke::bandSpan(std::int64_t row2) const {
    // With no direction, neither constraint below would narrow the columns, and the whole row
    // would count as covered.
    if (length2_ == 0) return std::nullopt;
    // For the pixel (x, y) at (2x, row2): within the radius of the line through both centres ...
    const Int128 across = dx_ * (row2 - b0_) + dy_ * a0_;  // the cross product is across - 2 * dy * x
    // ... and between the perpendiculars through them.
    const Int128 along = dy_ * (row2 - b0_) - dx_ * a0_;  // the dot product is along + 2 * dx * x
    IntRange columns{INT64_MIN, INT64_MAX};
    columns.restrict(-2 * dy_, -bandLimit_ - across, bandLimit_ - across);
    columns.restrict(2 * dx_, -along, length2_ - along);
    if (columns.isEmpty()) return std::nullopt;
    return Span{std::int64_t(columns.first), std::int64_t(columns.last)};
}

}  // namespace lumbra
