#pragma once

#include <cstdint>

#include "raster/Surface.h"

namespace lumbra::metafile {

// What one play of a metafile may draw: a few bytes of records can ask for hours of drawing (a 1 x 1
// bitmap stretched over the whole picture two hundred times, thousands of pattern fills of it), and the
// player stops once it has spent this, keeping what it drew. Drawing is counted as the surface counts it:
// a pixel combined costs 1, a span given (on the picture or beside it) kSpanCost, about what gathering,
// sorting and painting a span costs beyond its pixels (measured here: a span of a thin line 32 ns, a
// pixel of a hatch fill 1.5 ns, of a stretched bitmap 0.4 ns).
//
// Real documents stay far below: counted so, the public test files spend 1.2 times their pixels
// (wmf2svg's fulltest.wmf, a page of every record kind), 1.6 (a page of MathType formulas), 4.1 (tables
// of the symbol font, text in thousands of small spans), and at most 3.2 for formulas of a few hundred
// pixels, whose budget is anyway the fixed part. The budget is 32 times the picture plus 2^24, eight times
// the most that those reach; the hostile metafiles of the tests, on 4000 x 4000 pixels, stop within a
// second here. Records that draw nothing still cost their reading: 2^22 of them, more than a metafile of
// 24 MB holds, are as many as one play reads.
class PlayBudget {
public:
    static constexpr std::uint64_t kCostPerPicturePixel = 32;
    static constexpr std::uint64_t kFixedCost = std::uint64_t{1} << 24;
    static constexpr std::uint64_t kSpanCost = 32;
    static constexpr std::uint64_t kRecords = std::uint64_t{1} << 22;

    PlayBudget(int width, int height)
        : limit_(kCostPerPicturePixel * std::uint64_t(width) * std::uint64_t(height) + kFixedCost) {}

    static std::uint64_t costOf(const DrawingWork& work) { return work.pixels + kSpanCost * work.spans; }
    // Whether drawing that has cost `spent` and then `planned` more stays within the budget.
    bool allows(std::uint64_t spent, std::uint64_t planned = 0) const {
        return spent <= limit_ && planned <= limit_ - spent;
    }

private:
    std::uint64_t limit_;
};

}  // namespace lumbra::metafile
