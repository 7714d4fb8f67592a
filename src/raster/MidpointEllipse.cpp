#include "raster/MidpointEllipse.h"

#include <algorithm>
#include <cmath>

namespace lumbra {
namespace {

constexpr double kExactSemiAxis = double(std::int64_t(1) << 31);

}  // namespace

MidpointEllipse::MidpointEllipse(double semiAxisX, double semiAxisY, int columnParity)
    : a_(semiAxisX),
      b_(semiAxisY),
      parity_(columnParity),
      exact_(semiAxisX < kExactSemiAxis && semiAxisY < kExactSemiAxis) {
    if (!exact_) return;
    wholeA_ = std::int64_t(a_);
    wholeB_ = std::int64_t(b_);
    a2_ = Int128(wholeA_) * wholeA_;
    b2_ = Int128(wholeB_) * wholeB_;
    a2b2_ = a2_ * b2_;
}

double MidpointEllipse::halfSpan(double v) const {
    const double av = std::abs(v);
    if (av > b_) return -1;
    // Strictly inside: (u / a)^2 + ((|v| - 1) / b)^2 < 1, or ((u - 1) / a)^2 + (v / b)^2 < 1.
    const auto root = [this](double offset) { return a_ * std::sqrt(1 - (offset / b_) * (offset / b_)); };
    const double bound = std::max(root(av - 1), av < b_ ? 1 + root(av) : 0.0);
    const double estimate = std::ceil(bound) - 1;
    if (!exact_) return std::fmod(estimate - parity_, 2) == 0 ? estimate : estimate - 1;
    // The estimate is off by a unit at most; integers settle it. They fit 64 bits here.
    std::int64_t u = std::int64_t(estimate);
    if ((u - parity_) % 2 != 0) --u;
    const std::int64_t row = std::int64_t(v);
    while (u >= 0 && !inside(u, row)) u -= 2;
    while (inside(u + 2, row)) u += 2;
    return double(u);
}

bool MidpointEllipse::inside(Int128 u, Int128 v) const {
    if (v < 0) v = -v;
    // A midpoint exactly on the ellipse counts only at the end of an axis, where the ellipse touches its
    // box: thin ellipses then still reach the box's edges, as the midpoint algorithm's do.
    const bool towardCentreRow = b2_ * u * u + a2_ * (v - 1) * (v - 1) < a2b2_ || (v == 1 && u == wholeA_);
    const bool towardCentreColumn = b2_ * (u - 1) * (u - 1) + a2_ * v * v < a2b2_ || (u == 1 && v == wholeB_);
    return towardCentreRow || towardCentreColumn;
}

}  // namespace lumbra
