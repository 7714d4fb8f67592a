/*
 * Writes spans of pixels into a surface through raster operations and grows the bounds that
 * touched() reports. Spans are first cut to the surface, then go into the gathered list, through
 * the clip region or straight to combineRow, which changes the pixels. Gathering leaves pixels and
 * bounds alone, so touched() stays empty for such a painter.
 */
#include "raster/SpanPainter.h"

#include <algorithm>

namespace lumbra {

void SpanPainter::paint(std::int64_t y, std::int64_t left, std::int64_t right) {
    if (!gathered_) surface_.countWork(1, 0);
    if (y < 0 || y >= surface_.height()) return;
    left = std::max<std::int64_t>(left, 0);
    right = std::min<std::int64_t>(right, surface_.width() - 1);
    if (left > right) return;
    if (gathered_) {
        gathered_->add(y, {left, right});
        return;
    }
    if (clip_)
        clip_->forEachSpan(y, left, right, [&](std::int64_t l, std::int64_t r) { combine(y, l, r); });
    else
        combine(y, left, right);
}

// `row` is the first pixel of row y, and left..right must already lie on the surface: nothing here
// checks them.
inline void SpanPainter::combineRow(std::uint32_t* row, std::int64_t y, std::int64_t left,
                                    std::int64_t right) const {
    // Shapes are painted row after row downward; on a wide surface the next row is far away in memory,
    // where the processor's own prefetching starts over, so the fetch of its first lines (up to eight)
    // starts now rather than when the row is reached.
    if (y + 1 < surface_.height()) {
        // A step of 16 pixels is 64 bytes: a span of 100 pixels asks for 99 / 16 + 1 = 7 lines.
        const std::uint32_t* next = row + surface_.width() + left;
        const std::int64_t lines = std::min<std::int64_t>((right - left) / 16 + 1, 8);
        for (std::int64_t i = 0; i < lines; ++i) __builtin_prefetch(next + 16 * i, 1);
    }
    if (brush_) {
        for (std::int64_t x = left; x <= right; ++x) {
            const RasterOp& op = brush_->at(x, y);
            row[x] = (row[x] & op.keep) ^ op.flip;
        }
    } else {
        op_.apply(row + left, row + right + 1);
    }
}

// Without a clip the list runs in one loop, its bounds and totals kept in locals and stored once
// at the end; otherwise the single-span paint gathers or clips each span.
void SpanPainter::paint(std::span<const RowSpan> spans) {
    if (gathered_ || clip_) {
        for (const RowSpan& part : spans) paint(part.y, part.span.left, part.span.right);
        return;
    }
    const std::int64_t width = surface_.width(), height = surface_.height();
    std::uint32_t* const bits = surface_.bits();
    std::int64_t minX = minX_, maxX = maxX_, minY = minY_, maxY = maxY_;
    std::uint64_t pixels = 0;
    for (const RowSpan& part : spans) {
        const std::int64_t y = part.y;
        if (y < 0 || y >= height) continue;
        const std::int64_t left = std::max<std::int64_t>(part.span.left, 0);
        const std::int64_t right = std::min<std::int64_t>(part.span.right, width - 1);
        if (left > right) continue;
        combineRow(bits + std::size_t(y) * std::size_t(width), y, left, right);
        pixels += std::uint64_t(right - left + 1);
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    minX_ = minX;
    maxX_ = maxX;
    minY_ = minY;
    maxY_ = maxY;
    surface_.countWork(spans.size(), pixels);
}

// Adds no span to the work count: paint() has counted it, and a clip region may split it into
// several calls.
void SpanPainter::combine(std::int64_t y, std::int64_t left, std::int64_t right) {
    combineRow(surface_.bits() + std::size_t(y) * std::size_t(surface_.width()), y, left, right);
    surface_.countWork(0, std::uint64_t(right - left + 1));
    minX_ = std::min(minX_, left);
    maxX_ = std::max(maxX_, right);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
}

PixelRect SpanPainter::touched() const {
    // The bounds start inverted, INT64_MAX against INT64_MIN, and stay so until a pixel is
    // combined.
    if (minX_ > maxX_) return {};
    return {int(minX_), int(minY_), int(maxX_ - minX_ + 1), int(maxY_ - minY_ + 1)};
}

}  // namespace lumbra
