#include "canvas/PolygonFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumbra {
namespace {

// An edge from its upper end to its lower one; `direction` is +1 when it was drawn downward.
struct Edge {
    double topY, bottomY;
    double topX, slope;  // x at topY, and dx / dy
    int direction;
    std::int64_t firstRow, lastRow;  // the rows y with topY <= y < bottomY
};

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

struct Crossing {
    double x;
    int direction;
};

}  // namespace

void addPolygonInterior(RowSpans& into, std::span<const RealPoint> points, std::span<const int> counts,
                        FillRule rule) {
    std::vector<Edge> edges = edgesOf(points, counts);
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    const std::int64_t first = into.firstRow(), last = into.lastRow();
    // Edges that began above the first row and reach it are active from the start.
    for (const Edge& edge : edges)
        if (edge.firstRow < first && edge.lastRow >= first) active.push_back(&edge);
    std::size_t next =
        std::size_t(std::lower_bound(edges.begin(), edges.end(), first,
                                     [](const Edge& e, std::int64_t row) { return e.firstRow < row; }) -
                    edges.begin());
    for (std::int64_t y = first; y <= last; ++y) {
        while (next < edges.size() && edges[next].firstRow == y) active.push_back(&edges[next++]);
        std::erase_if(active, [y](const Edge* edge) { return edge->lastRow < y; });
        if (active.empty()) {
            if (next == edges.size()) break;
            y = std::max(y, edges[next].firstRow - 1);
            continue;
        }
        crossings.clear();
        for (const Edge* edge : active)
            crossings.push_back({edge->topX + (double(y) - edge->topY) * edge->slope, edge->direction});
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        // The pixels from one crossing to the next lie inside or outside together: x with xa <= x < xb.
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += rule == FillRule::Winding ? crossings[i].direction : 1;
            const bool inside = rule == FillRule::Winding ? winding != 0 : winding % 2 != 0;
            if (!inside) continue;
            const double left = std::ceil(crossings[i].x), right = std::ceil(crossings[i + 1].x) - 1;
            if (left <= right) into.add(y, {clampToFar(left), clampToFar(right)});
        }
    }
    into.normalise();
}

}  // namespace lumbra
