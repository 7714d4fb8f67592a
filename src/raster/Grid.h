#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace lumbra {

// A pixel position, or the centre of a pen, in whole pixels.
struct PixelPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The pixels left..right of one row, both included.
struct Span {
    std::int64_t left = 0;
    std::int64_t right = 0;
    bool isEmpty() const { return left > right; }
};

// Shapes are rasterised exactly with integer arithmetic as long as their coordinates stay within
// +-kFarCoordinate. Nothing further out can show: surfaces are at most 2^31 pixels across and pens at most
// kWidestPen wide, so a box corner or a dot beyond it can be moved onto it and a segment clipped to it.
inline constexpr std::int64_t kFarCoordinate = std::int64_t(1) << 34;
inline constexpr int kWidestPen = 1 << 24;

// The pixel grid coordinate nearest to v, ties to even; none for NaN and infinities.
inline std::optional<double> toGrid(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    return std::nearbyint(v);
}

inline std::int64_t clampToFar(double gridCoordinate) {
    if (gridCoordinate > double(kFarCoordinate)) return kFarCoordinate;
    if (gridCoordinate < -double(kFarCoordinate)) return -kFarCoordinate;
    return std::int64_t(gridCoordinate);
}

inline int penWidth(int width) { return width < 1 ? 1 : width > kWidestPen ? kWidestPen : width; }

}  // namespace lumbra
