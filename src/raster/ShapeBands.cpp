/*
 * Adds up, segment by segment, the rows that chains of points can reach, without scanning them,
 * which gives a cheap figure for the `spans` that paintInBands sizes its bands by.
 */
#include "raster/ShapeBands.h"

#include <algorithm>

namespace lumbra {

std::uint64_t rowsReached(std::span<const PixelPoint> points, std::span<const int> counts, bool closed,
                          std::int64_t margin, std::int64_t rows) {
    std::uint64_t reached = 0;
    std::size_t start = 0;
    for (const int count : counts) {
        if (count <= 0 || start + std::size_t(count) > points.size()) break;
        const std::span<const PixelPoint> chain = points.subspan(start, std::size_t(count));
        const std::size_t segments = chain.size() < 2 ? chain.size()
                                     : closed         ? chain.size()
                                                      : chain.size() - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const PixelPoint a = chain[i], b = chain[(i + 1) % chain.size()];
            // With a margin of 1 and 10 rows, a segment from y 8 to y 12 gives 7..9, so 3 rows;
            // one wholly off the surface ends with top > bottom and adds nothing.
            const std::int64_t top = std::max<std::int64_t>(std::min(a.y, b.y) - margin, 0);
            const std::int64_t bottom = std::min<std::int64_t>(std::max(a.y, b.y) + margin, rows - 1);
            if (top <= bottom) reached += std::uint64_t(bottom - top + 1);
        }
        start += std::size_t(count);
    }
    return reached;
}

}  // namespace lumbra
