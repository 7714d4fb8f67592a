#include "raster/PolygonFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumbra {
namespace {

template <class Edge>
std::vector<Edge> edgesOf(std::span<const RealPoint> points, std::span<const int> counts) {
    std::vector<Edge> edges;
    std::size_t start = 0;
    for (const int count : counts) {
        if (count <= 0 || start + std::size_t(count) > points.size()) break;
        for (std::size_t i = 0; i < std::size_t(count); ++i) {
            RealPoint a = points[start + i], b = points[start + (i + 1) % std::size_t(count)];
            if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) continue;
            const int direction = a.y < b.y ? 1 : -1;
            if (direction < 0) std::swap(a, b);
            const std::int64_t first = std::int64_t(std::ceil(a.y));
            const std::int64_t last = std::int64_t(std::ceil(b.y)) - 1;
            if (first > last) continue;
            edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), direction, first, last});
        }
        start += std::size_t(count);
    }
    return edges;
}

}  // namespace

PolygonScan::PolygonScan(std::span<const RealPoint> points, std::span<const int> counts, FillRule rule)
    : rule_(rule), edges_(edgesOf<Edge>(points, counts)) {
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });
}

void PolygonScan::addRows(RowSpans& into) {
    const std::int64_t first = into.firstRow(), last = into.lastRow();
    // Edges that began above the first row and reach it are active from the start.
    for (; next_ < edges_.size() && edges_[next_].firstRow < first; ++next_)
        if (edges_[next_].lastRow >= first) active_.push_back(&edges_[next_]);
    for (std::int64_t y = first; y <= last; ++y) {
        while (next_ < edges_.size() && edges_[next_].firstRow == y) active_.push_back(&edges_[next_++]);
        std::erase_if(active_, [y](const Edge* edge) { return edge->lastRow < y; });
        if (active_.empty()) {
            if (next_ == edges_.size()) break;
            y = std::max(y, std::min(edges_[next_].firstRow, last + 1) - 1);
            continue;
        }
        crossings_.clear();
        for (const Edge* edge : active_)
            crossings_.push_back({edge->topX + (double(y) - edge->topY) * edge->slope, edge});
        sortCrossings();
        // The next row finds its crossings in this order, nearly sorted.
        for (std::size_t i = 0; i < crossings_.size(); ++i) active_[i] = crossings_[i].edge;
        // The pixels from one crossing to the next lie inside or outside together: x with xa <= x < xb.
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings_.size(); ++i) {
            winding += rule_ == FillRule::Winding ? crossings_[i].edge->direction : 1;
            const bool inside = rule_ == FillRule::Winding ? winding != 0 : winding % 2 != 0;
            if (!inside) continue;
            const double left = std::ceil(crossings_[i].x), right = std::ceil(crossings_[i + 1].x) - 1;
            if (left <= right) into.add(y, {clampToFar(left), clampToFar(right)});
        }
    }
    into.normalise();
}

// The active edges keep their order from row to row unless they cross, so the crossings come nearly
// sorted and moving each one back to its place costs about their number; edges that cross in great
// numbers (more moves than eight a crossing) are sorted as a whole instead.
void PolygonScan::sortCrossings() {
    const std::size_t count = crossings_.size(), movesAllowed = 8 * count + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < count && moves <= movesAllowed; ++i) {
        const Crossing moving = crossings_[i];
        std::size_t at = i;
        for (; at > 0 && crossings_[at - 1].x > moving.x && moves <= movesAllowed; --at, ++moves)
            crossings_[at] = crossings_[at - 1];
        crossings_[at] = moving;
    }
    if (moves > movesAllowed)
        std::sort(crossings_.begin(), crossings_.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
}

void addPolygonInterior(RowSpans& into, std::span<const RealPoint> points, std::span<const int> counts,
                        FillRule rule) {
    PolygonScan(points, counts, rule).addRows(into);
}

}  // namespace lumbra
