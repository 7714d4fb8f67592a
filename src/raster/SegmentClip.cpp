#include "raster/SegmentClip.h"

#include <algorithm>
#include <cmath>

namespace lumbra {
namespace {

// Points along the segment are computed from the one of its ends or its middle that lies nearest to
// the box: from (-1e30, -1e30)-(1e30, 1e30) the middle (0, 0) gives the exact diagonal, where an end
// would lose every digit that matters near the box.
struct Parametrisation {
    RealPoint origin;
    double startsAt;  // the parameter of `from`; `to` is at startsAt + 1
};

Parametrisation nearestOrigin(const RealSegment& s, const RealBox& box) {
    const RealPoint middle{s.from.x * 0.5 + s.to.x * 0.5, s.from.y * 0.5 + s.to.y * 0.5};
    const RealPoint centre{box.left * 0.5 + box.right * 0.5, box.top * 0.5 + box.bottom * 0.5};
    const auto distance = [&](RealPoint p) {
        return std::max(std::abs(p.x - centre.x), std::abs(p.y - centre.y));
    };
    Parametrisation best{s.from, 0.0};
    if (distance(s.to) < distance(best.origin)) best = {s.to, -1.0};
    if (distance(middle) < distance(best.origin)) best = {middle, -0.5};
    return best;
}

}  // namespace

std::optional<RealSegment> clipSegment(const RealSegment& segment, const RealBox& box) {
    const Parametrisation p = nearestOrigin(segment, box);
    const double dx = segment.to.x - segment.from.x;
    const double dy = segment.to.y - segment.from.y;
    double low = p.startsAt;
    double high = p.startsAt + 1.0;
    // Keeps the parameters t with direction * t <= room (Liang-Barsky).
    const auto keep = [&](double direction, double room) {
        if (direction == 0) return room >= 0;
        const double t = room / direction;
        if (direction < 0)
            low = std::max(low, t);
        else
            high = std::min(high, t);
        return true;
    };
    if (!keep(-dx, p.origin.x - box.left) || !keep(dx, box.right - p.origin.x) ||
        !keep(-dy, p.origin.y - box.top) || !keep(dy, box.bottom - p.origin.y) || low > high)
        return std::nullopt;
    const auto at = [&](double t) { return RealPoint{p.origin.x + t * dx, p.origin.y + t * dy}; };
    return RealSegment{low == p.startsAt ? segment.from : at(low),
                       high == p.startsAt + 1.0 ? segment.to : at(high)};
}

}  // namespace lumbra
