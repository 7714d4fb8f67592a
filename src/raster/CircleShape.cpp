#include "raster/CircleShape.h"

#include <algorithm>
#include <cmath>

namespace lumbra {
namespace {

std::optional<MidpointEllipse> innerEllipse(double a, double b, int parity) {
    if (a <= 0 || b <= 0) return std::nullopt;
    return MidpointEllipse(a, b, parity);
}

int columnParity(double centreX) { return int(std::fmod(std::abs(centreX), 2)); }

std::int64_t toPixel(double halfPixels) { return clampToFar(std::floor(halfPixels / 2)); }

// The first row of first..last for which a predicate, false and then true along the rows, holds;
// last + 1 when it never does.
template <class Predicate>
std::int64_t firstRowWhere(std::int64_t first, std::int64_t last, Predicate holds) {
    ++last;
    while (first < last) {
        const std::int64_t middle = first + (last - first) / 2;
        if (holds(middle))
            last = middle;
        else
            first = middle + 1;
    }
    return first;
}

}  // namespace

CircleShape::CircleShape(double left, double top, double right, double bottom, int penWidth)
    : centreX_(left + right),
      centreY_(top + bottom),
      outerSemiAxisY_(bottom - top + (penWidth - 1)),
      outer_(right - left + (penWidth - 1), outerSemiAxisY_, columnParity(centreX_)),
      inner_(innerEllipse(right - left - (penWidth - 1), bottom - top - (penWidth - 1),
                          columnParity(centreX_))) {}

double CircleShape::interiorHalfSpan(double v) const {
    if (!inner_) return -1;
    // Inside the inner outline: the pixel and its four neighbours are all inside the inner ellipse.
    return std::min({inner_->halfSpan(v) - 2, inner_->halfSpan(v - 2), inner_->halfSpan(v + 2)});
}

CircleShape::Row CircleShape::row(std::int64_t y) const {
    Row row;
    const double v = rowOffset(y);
    const double ring = ringHalfSpan(v);
    if (ring < 0) return row;
    const double interior = interiorHalfSpan(v);
    if (interior < 0) {
        row.ringLeft = {toPixel(centreX_ - ring), toPixel(centreX_ + ring)};
        return row;
    }
    row.ringLeft = {toPixel(centreX_ - ring), toPixel(centreX_ - interior - 2)};
    row.ringRight = {toPixel(centreX_ + interior + 2), toPixel(centreX_ + ring)};
    row.interior = {toPixel(centreX_ - interior), toPixel(centreX_ + interior)};
    return row;
}

std::vector<Span> CircleShape::visibleRows(int width, int height, bool withInterior) const {
    const double rightEdge = 2 * double(width - 1);
    // Some pixel of the row's hull lies over the surface ...
    const auto hullShows = [&](std::int64_t y) {
        const double ring = ringHalfSpan(rowOffset(y));
        return ring >= 0 && centreX_ + ring >= 0 && centreX_ - ring <= rightEdge;
    };
    // ... and the surface is not all within the hole of the ring.
    const auto holeCovers = [&](std::int64_t y) {
        if (withInterior) return false;
        const double interior = interiorHalfSpan(rowOffset(y));
        return interior >= 0 && centreX_ - interior - 2 < 0 && centreX_ + interior + 2 > rightEdge;
    };

    const double top = std::max(0.0, std::ceil((centreY_ - outerSemiAxisY_) / 2));
    const double bottom = std::min(double(height - 1), std::floor((centreY_ + outerSemiAxisY_) / 2));
    if (top > bottom) return {};
    const std::int64_t first = std::int64_t(top);
    const std::int64_t last = std::int64_t(bottom);
    const std::int64_t middle = std::int64_t(std::clamp(std::floor(centreY_ / 2), top - 1, bottom));

    // Toward the middle row hull and hole only grow, so each half shows one run of rows.
    std::vector<Span> runs;
    const auto add = [&runs](std::int64_t from, std::int64_t to) {
        if (from <= to) runs.push_back({from, to});
    };
    add(firstRowWhere(first, middle, hullShows), firstRowWhere(first, middle, holeCovers) - 1);
    add(firstRowWhere(middle + 1, last, [&](std::int64_t y) { return !holeCovers(y); }),
        firstRowWhere(middle + 1, last, [&](std::int64_t y) { return !hullShows(y); }) - 1);
    return runs;
}

}  // namespace lumbra
