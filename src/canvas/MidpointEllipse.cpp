#include "canvas/MidpointEllipse.h"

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
    a2_ = Int128(a_) * Int128(a_);
    b2_ = Int128(b_) * Int128(b_);
    a2b2_ = a2_ * b2_;
}

double MidpointEllipse::halfSpan(double v) const {
    const double av = std::abs(v);
    if (av > b_) return -1;
    // Strictly inside: (u / a)^2 + ((|v| - 1) / b)^2 < 1, or ((u - 1) / a)^2 + (v / b)^2 < 1.
    const auto root = [this](double offset) { return a_ * std::sqrt(1 - (offset / b_) * (offset / b_)); };
    const double bound = std::max(root(av - 1), av < b_ ? 1 + root(av) : 0.0);
    double u = std::ceil(bound) - 1;
    if (std::fmod(u, 2) != parity_) u -= 1;
    if (exact_) {
        const Int128 row = Int128(v);
        while (u >= 0 && !inside(Int128(u), row)) u -= 2;
        while (inside(Int128(u + 2), row)) u += 2;
    }
    return u;
}

bool MidpointEllipse::inside(Int128 u, Int128 v) const {
    if (v < 0) v = -v;
    // A midpoint exactly on the ellipse counts only at the end of an axis, where the ellipse touches its
    // box: thin ellipses then still reach the box's edges, as the midpoint algorithm's do.
    const Int128 a(a_), b(b_);
    const bool towardCentreRow = b2_ * u * u + a2_ * (v - 1) * (v - 1) < a2b2_ || (v == 1 && u == a);
    const bool towardCentreColumn = b2_ * (u - 1) * (u - 1) + a2_ * v * v < a2b2_ || (u == 1 && v == b);
    return towardCentreRow || towardCentreColumn;
}

}  // namespace lumbra
