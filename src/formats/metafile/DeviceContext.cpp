#include "formats/metafile/DeviceContext.h"

#include <algorithm>
#include <cmath>

namespace lumbra::metafile {
namespace {

// Beyond this, coordinates cannot show on any picture the size guard lets through.
constexpr double kFar = double(std::int64_t(1) << 31);

double ratio(double viewport, double window) { return window == 0 ? 0 : viewport / window; }

}  // namespace

// The isotropic mode keeps one unit the same length on both axes: the smaller scale wins, each axis
// keeping its sign.
RealPoint Mapping::scale() const {
    const double sx = ratio(viewportExtent.x, windowExtent.x), sy = ratio(viewportExtent.y, windowExtent.y);
    if (mode != Isotropic) return {sx, sy};
    const double s = std::min(std::abs(sx), std::abs(sy));
    return {std::copysign(s, sx), std::copysign(s, sy)};
}

RealPoint Mapping::toDevice(double x, double y) const {
    const RealPoint s = scale();
    return {(x - windowOrigin.x) * s.x + viewportOrigin.x, (y - windowOrigin.y) * s.y + viewportOrigin.y};
}

PixelPoint Mapping::toPixel(double x, double y) const {
    const RealPoint p = toDevice(x, y);
    const auto grid = [](double v) {
        return std::isfinite(v) ? std::int64_t(std::clamp(std::nearbyint(v), -kFar, kFar)) : std::int64_t(0);
    };
    return {grid(p.x), grid(p.y)};
}

double Mapping::lengthX(double units) const {
    const double length = std::abs(units * scale().x);
    return std::isfinite(length) ? std::min(length, kFar) : 0;
}
double Mapping::lengthY(double units) const {
    const double length = std::abs(units * scale().y);
    return std::isfinite(length) ? std::min(length, kFar) : 0;
}

}  // namespace lumbra::metafile
