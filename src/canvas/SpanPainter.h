#pragma once

#include <cstdint>

#include "canvas/RasterOp.h"
#include "canvas/Surface.h"

namespace lumbra {

// Combines row spans of a shape with a surface through one raster operation, clipped to the surface, and
// keeps the rectangle it touched.
class SpanPainter {
public:
    SpanPainter(Surface& surface, RasterOp op) : surface_(surface), op_(op) {}

    int width() const { return surface_.width(); }
    int height() const { return surface_.height(); }

    // Pixels left..right (both included) of row y, as far as they lie on the surface.
    void paint(std::int64_t y, std::int64_t left, std::int64_t right);
    PixelRect touched() const;

private:
    Surface& surface_;
    RasterOp op_;
    std::int64_t minX_ = INT64_MAX;
    std::int64_t maxX_ = INT64_MIN;
    std::int64_t minY_ = INT64_MAX;
    std::int64_t maxY_ = INT64_MIN;
};

}  // namespace lumbra
