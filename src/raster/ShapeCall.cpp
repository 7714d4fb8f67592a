#include "raster/ShapeCall.h"

#include <algorithm>
#include <cmath>

namespace lumbra {
namespace {

// Far enough out that nothing beyond can show on any surface, near enough that sums stay in an int.
constexpr double kFarEdge = 1 << 29;

PixelRect rectBetween(double left, double top, double right, double bottom) {
    if (!(left <= right) || !(top <= bottom)) return {};
    const auto edge = [](double v) { return int(std::clamp(v, -kFarEdge, kFarEdge)); };
    const int l = edge(std::floor(left)), t = edge(std::floor(top));
    return {l, t, edge(std::ceil(right)) - l + 1, edge(std::ceil(bottom)) - t + 1};
}

}  // namespace

PixelRect ShapeCall::drawOn(Surface& surface, int originX, int originY) const {
    const float dx = float(originX), dy = float(originY);
    switch (kind) {
        case Kind::Segment:
            return surface.line(x1 - dx, y1 - dy, x2 - dx, y2 - dy, style);
        case Kind::Box:
            return surface.box(x1 - dx, y1 - dy, x2 - dx, y2 - dy, style);
        case Kind::Circle:
            return surface.circle(x1 - dx, y1 - dy, radius, style);
        case Kind::Point:
            return surface.point(x1 - dx, y1 - dy, style);
    }
    return {};
}

PixelRect ShapeCall::reach() const {
    // Half the pen on either side of the outline, and a pixel more for the rounding to the grid.
    const double margin = 0.5 * (style.pen ? style.pen->width : 1) + 1;
    if (kind == Kind::Point) return rectBetween(x1 - margin, y1 - margin, x1 + margin, y1 + margin);
    if (kind == Kind::Circle) {
        const double r = std::abs(double(radius)) + margin;
        return rectBetween(x1 - r, y1 - r, x1 + r, y1 + r);
    }
    return rectBetween(std::min(x1, x2) - margin, std::min(y1, y2) - margin, std::max(x1, x2) + margin,
                       std::max(y1, y2) + margin);
}

}  // namespace lumbra
