#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "raster/Brush.h"
#include "raster/ClipRegion.h"
#include "raster/RasterOp.h"
#include "raster/RowSpans.h"
#include "raster/Surface.h"

namespace lumbra {

// Combines row spans of a shape with a surface through one raster operation, clipped to the surface, and
// keeps the rectangle it touched. It can instead combine through a brush's operations and within a clip
// region, or gather the spans, clipped to the surface, for a shape made of several parts.
class SpanPainter {
public:
    // `clip` (none: the whole surface) must outlive the painter.
    SpanPainter(Surface& surface, RasterOp op, const ClipRegion* clip = nullptr)
        : surface_(surface), op_(op), clip_(clip) {}
    SpanPainter(Surface& surface, const BrushOp& brush, const ClipRegion* clip)
        : surface_(surface),
          op_(brush.uniformOp()),
          brush_(brush.isUniform() ? nullptr : &brush),
          clip_(clip) {}
    SpanPainter(Surface& surface, RowSpans& gathered) : surface_(surface), gathered_(&gathered) {}

    int width() const { return surface_.width(); }
    int height() const { return surface_.height(); }
    // The rows it takes: those of the surface, and of the gathered spans when it gathers.
    std::int64_t firstRow() const { return gathered_ ? std::max<std::int64_t>(gathered_->firstRow(), 0) : 0; }
    std::int64_t lastRow() const {
        return gathered_ ? std::min<std::int64_t>(gathered_->lastRow(), height() - 1) : height() - 1;
    }

    // Pixels left..right (both included) of row y, as far as they lie on the surface.
    void paint(std::int64_t y, std::int64_t left, std::int64_t right);
    // The same for each span; a shape's spans are painted this way, without a call for each.
    void paint(std::span<const RowSpan> spans);
    PixelRect touched() const;

private:
    void combine(std::int64_t y, std::int64_t left, std::int64_t right);
    void combineRow(std::uint32_t* row, std::int64_t y, std::int64_t left, std::int64_t right) const;

    Surface& surface_;
    RasterOp op_;
    const BrushOp* brush_ = nullptr;
    const ClipRegion* clip_ = nullptr;
    RowSpans* gathered_ = nullptr;
    std::int64_t minX_ = INT64_MAX;
    std::int64_t maxX_ = INT64_MIN;
    std::int64_t minY_ = INT64_MAX;
    std::int64_t maxY_ = INT64_MIN;
};

}  // namespace lumbra
