/*
 * Turns a chain of points into the pixel spans that a pen's outline covers, without painting them
 * itself. Each segment goes into the caller's row spans, as a dashed or solid thin line at width
 * one, as a wide stroke otherwise. A running phase carries the dash pattern from one thin segment
 * to the next.
 */
#include "canvas/PenOutline.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "canvas/PenStroke.h"
#include "canvas/SpanPainter.h"
#include "canvas/ThinLine.h"

namespace lumbra {
namespace {

struct DashPattern {
    std::array<int, 6> runs;  // on, off, on, off, ...
    int count;
};

// Indexed by the PenDash value, so the rows must keep that enum's order.
constexpr std::array<DashPattern, 5> kDashes = {{
    {{1, 0, 0, 0, 0, 0}, 1},
    {{18, 6, 0, 0, 0, 0}, 2},
    {{3, 3, 0, 0, 0, 0}, 2},
    {{9, 6, 3, 6, 0, 0}, 4},
    {{9, 3, 3, 3, 3, 3}, 6},
}};

// Reduces the step to one period, then walks the runs; even indices are on. With 18 on and 6 off,
// step 44 becomes 20, which leaves 2 in the second run: off.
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
    // A segment outside the rows still advances the phase, so that later dashes don't shift with
    // the clipping.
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
    // Steps count along the longer axis: from (0,0) to (10,4), the pixel at x = 7 is step phase +
    // 7.
    const auto on = [&](std::int64_t x, std::int64_t y) {
        return dashIsOn(pattern, phase + (xMajor ? std::abs(x - from.x) : std::abs(y - from.y)));
    };
    // Copied before the filter below removes the off pixels from the segment.
    RowSpans off = segment;
    segment.filter(on);
    drawn.add(segment);
    if (gaps) {
        off.filter([&](std::int64_t x, std::int64_t y) { return !on(x, y); });
        gaps->add(off);
    }
    phase += steps;
}

void addWideSegment(RowSpans& drawn, PixelPoint from, PixelPoint to, int width) {
    const PenStroke stroke(from, to, width);
    const std::int64_t first = std::max(stroke.firstRow(), drawn.firstRow());
    const std::int64_t last = std::min(stroke.lastRow(), drawn.lastRow());
    for (std::int64_t y = first; y <= last; ++y)
        if (const std::optional<Span> span = stroke.span(y)) drawn.add(y, *span);
}

}  // namespace

void addPenOutline(Surface& surface, RowSpans& drawn, RowSpans* gaps, std::span<const PixelPoint> points,
                   bool closed, int width, PenDash dash) {
    const int w = penWidth(width);
    std::int64_t phase = 0;
    // A closed outline has one more segment, from the last point back to the first.
    const std::size_t segments = points.size() < 2 ? 0 : closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const PixelPoint from = points[i], to = points[(i + 1) % points.size()];
        if (from == to) continue;
        if (w == 1)
            addThinSegment(surface, drawn, gaps, from, to, dash, phase);
        else
            addWideSegment(drawn, from, to, w);
    }
    drawn.normalise();
    if (gaps) {
        gaps->normalise();
        // Waits for all segments: where one's gap crosses another's dash, the pixel counts as
        // drawn.
        gaps->subtract(drawn);
    }
}

}  // namespace lumbra
