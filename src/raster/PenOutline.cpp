#include "raster/PenOutline.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "raster/ExactMath.h"
#include "raster/PenStroke.h"
#include "raster/SpanPainter.h"
#include "raster/ThinLine.h"

namespace lumbra {
namespace {

struct DashPattern {
    std::array<int, 6> runs;  // on, off, on, off, ...
    int count;
};

constexpr std::array<DashPattern, 5> kDashes = {{
    {{1, 0, 0, 0, 0, 0}, 1},
    {{18, 6, 0, 0, 0, 0}, 2},
    {{3, 3, 0, 0, 0, 0}, 2},
    {{9, 6, 3, 6, 0, 0}, 4},
    {{9, 3, 3, 3, 3, 3}, 6},
}};

bool dashIsOn(const DashPattern& pattern, std::int64_t step) {
    int period = 0;
    for (int i = 0; i < pattern.count; ++i) period += pattern.runs[std::size_t(i)];
    std::int64_t at = step % period;
    for (int i = 0; i < pattern.count; ++i) {
        if (at < pattern.runs[std::size_t(i)]) return i % 2 == 0;
        at -= pattern.runs[std::size_t(i)];
    }
    return true;
}

void addThinSegment(Surface& surface, RowSpans& drawn, RowSpans* gaps, PixelPoint from, PixelPoint to,
                    PenDash dash, std::int64_t& phase) {
    const std::int64_t top = std::max<std::int64_t>({std::min(from.y, to.y), drawn.firstRow()});
    const std::int64_t bottom = std::min<std::int64_t>({std::max(from.y, to.y), drawn.lastRow()});
    const bool xMajor = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    const std::int64_t steps = xMajor ? std::abs(to.x - from.x) : std::abs(to.y - from.y);
    if (top > bottom) {
        phase += steps;
        return;
    }
    if (dash == PenDash::Solid) {
        SpanPainter gather(surface, drawn);
        paintThinLine(gather, from, to);
        return;
    }
    RowSpans segment(top, bottom);
    SpanPainter gather(surface, segment);
    paintThinLine(gather, from, to);
    const DashPattern& pattern = kDashes[std::size_t(dash)];
    const auto on = [&](std::int64_t x, std::int64_t y) {
        return dashIsOn(pattern, phase + (xMajor ? std::abs(x - from.x) : std::abs(y - from.y)));
    };
    RowSpans off = segment;
    segment.filter(on);
    drawn.add(segment);
    if (gaps) {
        off.filter([&](std::int64_t x, std::int64_t y) { return !on(x, y); });
        gaps->add(off);
    }
    phase += steps;
}

// The pixels of a wide pen's chain, row by row, merged as they come: a stroke's span that meets the run
// its row holds widens that run, one that does not sends the run to the outline and takes its place. The
// strokes of a curve, its points a pixel apart, overlap their neighbours on nearly every row, so a row
// holds a run or two however many strokes cross it, where keeping every span and sorting them later
// cost time and memory in proportion to strokes times rows (a pen thousands of pixels wide along a large
// arc: seconds, and gigabytes).
class WideRuns {
public:
    explicit WideRuns(RowSpans& drawn)
        : drawn_(drawn),
          runs_(std::size_t(std::max<std::int64_t>(drawn.lastRow() - drawn.firstRow() + 1, 0)), kNone) {}

    // Sends the runs still held to the outline.
    void finish() {
        for (std::size_t i = 0; i < runs_.size(); ++i)
            drawn_.add(drawn_.firstRow() + std::int64_t(i), std::exchange(runs_[i], kNone));
    }

    void add(std::int64_t y, Span span) {
        Span& run = runs_[std::size_t(y - drawn_.firstRow())];
        if (!run.isEmpty() && span.left <= run.right + 1 && run.left <= span.right + 1) {
            run = {std::min(run.left, span.left), std::max(run.right, span.right)};
            return;
        }
        drawn_.add(y, run);
        run = span;
    }

    void addSegment(std::int64_t columns, PixelPoint from, PixelPoint to, int width) {
        // A stroke reaches less than its width above and below its ends: one beside these rows is passed
        // by before anything is worked out.
        if (std::max(from.y, to.y) + width < drawn_.firstRow() ||
            std::min(from.y, to.y) - width > drawn_.lastRow())
            return;
        const PenStroke stroke(from, to, width);
        // A stroke wholly beside the surface paints nothing: a large arc passing by has thousands of them.
        if (stroke.lastColumn() < 0 || stroke.firstColumn() >= columns) return;
        const std::int64_t first = std::max(stroke.firstRow(), drawn_.firstRow());
        const std::int64_t last = std::min(stroke.lastRow(), drawn_.lastRow());
        for (std::int64_t y = first; y <= last; ++y)
            if (const std::optional<Span> span = stroke.span(y)) add(y, *span);
    }

private:
    static constexpr Span kNone{0, -1};

    RowSpans& drawn_;
    std::vector<Span> runs_;  // kNone where a row has none yet
};

// Whether going on from b to c keeps the direction from a to b.
bool continuesStraight(PixelPoint a, PixelPoint b, PixelPoint c) {
    const Int128 ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    return ux * vy == uy * vx && ux * vx + uy * vy > 0;
}

}  // namespace

void addPenOutline(Surface& surface, RowSpans& drawn, RowSpans* gaps, std::span<const PixelPoint> points,
                   bool closed, int width, PenDash dash) {
    const int w = penWidth(width);
    const std::size_t segments = points.size() < 2 ? 0 : closed ? points.size() : points.size() - 1;
    const auto segment = [&](std::size_t i) { return std::pair(points[i], points[(i + 1) % points.size()]); };
    if (w == 1) {
        std::int64_t phase = 0;
        for (std::size_t i = 0; i < segments; ++i)
            if (const auto [from, to] = segment(i); from != to)
                addThinSegment(surface, drawn, gaps, from, to, dash, phase);
        return;
    }
    // The stroke along segments that continue one another straight on is the stroke of the one segment
    // they make, exactly (it is every pixel within a distance of the segment): the rounded points of a
    // large arc step in runs of one direction, and each run is stroked once.
    WideRuns runs(drawn);
    std::optional<std::pair<PixelPoint, PixelPoint>> straight;
    for (std::size_t i = 0; i < segments; ++i) {
        const auto [from, to] = segment(i);
        if (from == to) continue;
        if (straight && continuesStraight(straight->first, straight->second, to)) {
            straight->second = to;
            continue;
        }
        if (straight) runs.addSegment(surface.width(), straight->first, straight->second, w);
        straight = {from, to};
    }
    if (straight) runs.addSegment(surface.width(), straight->first, straight->second, w);
    runs.finish();
}

void finishOutline(RowSpans& drawn, RowSpans& gaps) {
    drawn.normalise();
    gaps.normalise();
    gaps.subtract(drawn);
}

}  // namespace lumbra
