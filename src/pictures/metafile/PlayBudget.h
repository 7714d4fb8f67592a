#pragma once

#include <cstdint>

#include "canvas/Surface.h"

namespace lumbra::metafile {

// What one play of a metafile may draw: a few bytes of records can ask for hours of drawing (one
// stretch of a bitmap over the whole picture, two hundred times; thousands of pattern fills of it), and
// the player stops once it has spent this, keeping what it drew. Drawing is counted as the surface
// counts it: a pixel combined is 1, a span given (on the picture or beside it) is kSpanCost, the
// bookkeeping that a span costs beyond its pixels.
//
// Real documents stay far below: of the public test files, wmf2svg's fulltest.wmf (a page of every
// record kind, 1056 x 816) spends 1.6 times its pixels and the MathType formulas of wmfemfviewer at
// most 1.2 times; a page covered by ten layers of shapes with a pattern over each would spend about 20.
// The budget is 64 times the picture plus 2^24 for small pictures with much detail. On this machine a
// pixel costs about a nanosecond, so a 4000 x 4000 picture plays within about a second whatever its
// records ask. Records that draw nothing still cost their reading: 2^22 of them, more than a metafile of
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
