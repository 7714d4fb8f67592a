#include "raster/FloodFill.h"

#include <vector>

namespace lumbra::metafile {

// Row by row: each span found is widened as far as the pixels go, and the rows above and below it are
// searched for more; every pixel is marked once, so the cost is that of the area and its edge.
RowSpans floodArea(const Surface& surface, std::int64_t x, std::int64_t y, std::uint32_t colour,
                   bool toBorder, const ClipRegion* clip) {
    RowSpans area(0, surface.height() - 1);
    const std::int64_t width = surface.width(), height = surface.height();
    const auto fills = [&](std::int64_t px, std::int64_t py) {
        if (clip && !clip->contains(px, py)) return false;
        const bool same = (surface.pixel(int(px), int(py)) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return toBorder ? !same : same;
    };
    if (x < 0 || y < 0 || x >= width || y >= height || !fills(x, y)) return area;
    std::vector<bool> seen(std::size_t(width * height), false);
    const auto mark = [&](std::int64_t px, std::int64_t py) { seen[std::size_t(py * width + px)] = true; };
    const auto open = [&](std::int64_t px, std::int64_t py) {
        return !seen[std::size_t(py * width + px)] && fills(px, py);
    };
    std::vector<PixelPoint> pending{{x, y}};
    while (!pending.empty()) {
        const PixelPoint at = pending.back();
        pending.pop_back();
        if (!open(at.x, at.y)) continue;
        std::int64_t left = at.x, right = at.x;
        while (left > 0 && open(left - 1, at.y)) --left;
        while (right + 1 < width && open(right + 1, at.y)) ++right;
        for (std::int64_t i = left; i <= right; ++i) mark(i, at.y);
        area.add(at.y, {left, right});
        for (const std::int64_t row : {at.y - 1, at.y + 1}) {
            if (row < 0 || row >= height) continue;
            for (std::int64_t i = left; i <= right; ++i)
                if (open(i, row) && (i == left || !open(i - 1, row))) pending.push_back({i, row});
        }
    }
    area.normalise();
    return area;
}

}  // namespace lumbra::metafile
