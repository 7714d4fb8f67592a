#include "raster/EllipsePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumbra {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr int kMostSteps = 16384;

struct Ellipse {
    double cx, cy, a, b;

    // The point at angle t, measured counterclockwise on the surface (so y goes up as sin t grows).
    RealPoint at(double t) const { return {cx + a * std::cos(t), cy - b * std::sin(t)}; }
    // The parameter of the point where the ray from the centre toward p meets the ellipse.
    double angleToward(RealPoint p) const {
        return std::atan2(-(p.y - cy) * (a > 0 ? a : 1), (p.x - cx) * (b > 0 ? b : 1));
    }
    int stepsFor(double sweep) const {
        const double length = std::max(a, b) * sweep;
        return std::clamp(int(std::ceil(length)), 2, kMostSteps);
    }
};

Ellipse ellipseIn(const RealBox& box) {
    const double left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    const double top = std::min(box.top, box.bottom), bottom = std::max(box.top, box.bottom);
    return {(left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2};
}

void addQuarter(std::vector<RealPoint>& points, const Ellipse& corner, double from) {
    const int steps = corner.stepsFor(kTurn / 4);
    for (int i = 0; i <= steps; ++i) points.push_back(corner.at(from - kTurn / 4 * double(i) / steps));
}

}  // namespace

std::vector<RealPoint> ellipseArc(const RealBox& box, RealPoint start, RealPoint end) {
    const Ellipse ellipse = ellipseIn(box);
    const double from = ellipse.angleToward(start);
    double sweep = ellipse.angleToward(end) - from;
    while (sweep <= 0) sweep += kTurn;
    const int steps = ellipse.stepsFor(sweep);
    std::vector<RealPoint> points;
    points.reserve(std::size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) points.push_back(ellipse.at(from + sweep * double(i) / steps));
    return points;
}

std::vector<RealPoint> roundedBox(const RealBox& box, double cornerWidth, double cornerHeight) {
    const double left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    const double top = std::min(box.top, box.bottom), bottom = std::max(box.top, box.bottom);
    const double a = std::clamp(std::abs(cornerWidth) / 2, 0.0, (right - left) / 2);
    const double b = std::clamp(std::abs(cornerHeight) / 2, 0.0, (bottom - top) / 2);
    std::vector<RealPoint> points;
    // Each corner's quarter, clockwise on the surface: top left, top right, bottom right, bottom left.
    addQuarter(points, {left + a, top + b, a, b}, kTurn / 2);
    addQuarter(points, {right - a, top + b, a, b}, kTurn / 4);
    addQuarter(points, {right - a, bottom - b, a, b}, 0);
    addQuarter(points, {left + a, bottom - b, a, b}, -kTurn / 4);
    return points;
}

}  // namespace lumbra
