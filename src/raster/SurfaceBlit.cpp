// Blits: target pixels combined with a source picture and a brush through a ternary raster operation.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

#include "raster/Surface.h"

namespace lumbra {
namespace {

// The source column (or row) that target offset i of n falls on, mirrored when the signs differ.
std::int64_t sourceIndex(std::int64_t i, std::int64_t targetSize, std::int64_t sourceStart,
                         std::int64_t sourceSize) {
    const std::int64_t n = std::abs(targetSize), m = std::abs(sourceSize);
    std::int64_t at = (2 * i + 1) * m / (2 * n);
    if ((targetSize < 0) != (sourceSize < 0)) at = m - 1 - at;
    return std::min(sourceStart, sourceStart + sourceSize) + at;
}

// The source column of each column of the box, or -1 where it falls beside the source: found once for
// all rows, and only for the columns that show, however far the stretch reaches beyond the surface.
std::vector<std::int64_t> sourceColumns(const PixelBox& box, std::int64_t left, const BlitTarget& target,
                                        const BlitSource& source) {
    std::vector<std::int64_t> columns(std::size_t(box.right - box.left));
    for (std::int64_t x = box.left; x < box.right; ++x) {
        const std::int64_t sx = sourceIndex(x - left, target.width, source.x, source.width);
        columns[std::size_t(x - box.left)] = sx >= 0 && sx < source.pixels->width() ? sx : -1;
    }
    return columns;
}

// The rectangle of the pixels written, grown span by span.
struct Written {
    std::int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;

    void add(std::int64_t y, std::int64_t first, std::int64_t last) {
        if (first > last) return;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    PixelRect rect() const {
        if (minX > maxX) return {};
        return {int(minX), int(minY), int(maxX - minX + 1), int(maxY - minY + 1)};
    }
};

}  // namespace

// Target pixel (x, y) of the box reads the source pixel at the same fraction of the source's box,
// taken at the centre of the target pixel: columns c of n read source column floor((2c + 1) m / 2n).
// The box is clipped to the surface and the clip region first, so a stretch costs the pixels that show.
PixelRect Surface::blit(const BlitTarget& target, const BlitSource& source, TernaryOp op, const Brush* brush,
                        const ClipRegion* clip) {
    if (target.width == 0 || target.height == 0) return {};
    const bool readsSource = op.usesSource();
    if (readsSource && (!source.pixels || source.width == 0 || source.height == 0)) return {};
    const std::int64_t left = std::min(target.x, target.x + target.width);
    const std::int64_t top = std::min(target.y, target.y + target.height);
    const PixelBox box =
        PixelBox{left, top, left + std::abs(target.width), top + std::abs(target.height)}.intersected(
            {0, 0, width(), height()});
    if (box.isEmpty()) return {};
    const bool readsPattern = op.usesPattern() && brush;
    const Brush black = Brush::solid(0);
    const Brush& pattern = brush ? *brush : black;
    const std::vector<std::int64_t> columns =
        readsSource ? sourceColumns(box, left, target, source) : std::vector<std::int64_t>();
    // Without a source, each cell of the pattern has one operation, reduced once here; when all cells
    // share one and show, whole spans take it.
    std::array<RasterOp, 64> cellOps{};
    bool uniform = !readsSource;
    if (!readsSource) {
        for (int cell = 0; cell < 64; ++cell) {
            RasterOp& cellOp = cellOps[std::size_t(cell)];
            cellOp = op.reduce(readsPattern ? pattern.colourAt(cell % 8, cell / 8) : 0, 0);
            uniform = uniform && cellOp.keep == cellOps[0].keep && cellOp.flip == cellOps[0].flip &&
                      (!readsPattern || pattern.shownAt(cell % 8, cell / 8));
        }
    }
    Written written;
    std::uint32_t lastPattern = 0, lastSource = 0;
    RasterOp pixelOp = op.reduce(0, 0);
    const auto blitSpan = [&](std::int64_t y, const std::uint32_t* sourceRow, std::int64_t from,
                              std::int64_t to) {
        countWork(1, std::uint64_t(to - from + 1));
        std::uint32_t* row = bits() + std::size_t(y) * std::size_t(width());
        if (uniform) {
            cellOps[0].apply(row + from, row + to + 1);
            written.add(y, from, to);
            return;
        }
        const auto sourceAt = [&](std::int64_t x) {
            const std::int64_t sx = columns[std::size_t(x - box.left)];
            return sx < 0 ? std::optional<std::uint32_t>() : std::optional(sourceRow[sx]);
        };
        std::int64_t first = INT64_MAX, last = INT64_MIN;
        for (std::int64_t x = from; x <= to; ++x) {
            if (readsPattern && !pattern.shownAt(x, y)) continue;
            if (!sourceRow) {
                const RasterOp& cellOp = cellOps[std::size_t((y & 7) * 8 + (x & 7))];
                row[x] = (row[x] & cellOp.keep) ^ cellOp.flip;
                first = std::min(first, x);
                last = x;
                continue;
            }
            const std::optional<std::uint32_t> s = sourceAt(x);
            if (!s) continue;
            // Neighbours mostly share their pattern and source colours: the reduced operation is kept.
            const std::uint32_t p = readsPattern ? pattern.colourAt(x, y) : 0;
            if (p != lastPattern || *s != lastSource) {
                lastPattern = p;
                lastSource = *s;
                pixelOp = op.reduce(p, *s);
            }
            // Without a pattern, the columns that read the same colour (a stretched pixel) take the
            // operation as one run.
            std::int64_t end = x;
            if (!readsPattern)
                while (end < to && sourceAt(end + 1) == s) ++end;
            pixelOp.apply(row + x, row + end + 1);
            first = std::min(first, x);
            last = x = end;
        }
        written.add(y, first, last);
    };
    for (std::int64_t y = box.top; y < box.bottom; ++y) {
        const std::uint32_t* sourceRow = nullptr;
        if (readsSource) {
            const std::int64_t sy = sourceIndex(y - top, target.height, source.y, source.height);
            if (sy < 0 || sy >= source.pixels->height()) continue;
            sourceRow = source.pixels->bits() + std::size_t(sy) * std::size_t(source.pixels->width());
        }
        if (clip)
            clip->forEachSpan(y, box.left, box.right - 1,
                              [&](std::int64_t from, std::int64_t to) { blitSpan(y, sourceRow, from, to); });
        else
            blitSpan(y, sourceRow, box.left, box.right - 1);
    }
    return written.rect();
}

}  // namespace lumbra
