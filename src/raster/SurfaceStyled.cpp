// The shapes that a ShapeStyle draws: primitives that metafiles need beyond the canvas's own.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "raster/BoxShape.h"
#include "raster/CircleShape.h"
#include "raster/PenOutline.h"
#include "raster/PolygonFill.h"
#include "raster/ShapeBands.h"
#include "raster/SpanPainter.h"
#include "raster/Surface.h"

namespace lumbra {
namespace {

// The rows of the surface that a shape reaching from top to bottom, and `margin` further, may cover.
RowSpans rowsFor(const Surface& surface, std::int64_t top, std::int64_t bottom, std::int64_t margin) {
    // The sums are done in 64 bits, so a margin added to a far coordinate cannot wrap. On a
    // surface 100 rows high, a shape from 95 to 120 with margin 3 gets rows 92 to 99. One wholly
    // above or below gets a first row past its last, such as 0 to -37 for -50 to -40, which leaves
    // no rows to visit.
    return RowSpans(std::max<std::int64_t>(top - margin, 0),
                    std::min<std::int64_t>(bottom + margin, surface.height() - 1));
}

RowSpans rowsFor(const Surface& surface, std::span<const PixelPoint> points, std::int64_t margin) {
    // minmax_element gives end iterators for an empty range, and reading y through them would be
    // undefined, so no points means the empty range 0 to -1.
    if (points.empty()) return RowSpans(0, -1);
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](const PixelPoint& a, const PixelPoint& b) { return a.y < b.y; });
    return rowsFor(surface, low->y, high->y, margin);
}

int penMargin(const ShapeStyle& style) { return style.pen ? penWidth(style.pen->width) : 1; }

PixelRect paintWith(Surface& surface, const RowSpans& area, const Brush& brush, int drawMode,
                    const ClipRegion* clip) {
    const std::optional<BrushOp> op = BrushOp::of(brush, drawMode);
    // No operation means that this brush and draw mode have nothing to paint; the empty rectangle
    // leaves a union with other parts unchanged.
    if (!op) return {};
    SpanPainter painter(surface, *op, clip);
    area.paint(painter);
    return painter.touched();
}

// Paints an outline, the off runs of its pen and the inside, each pixel once: the outline wins over the
// gaps and both over the inside. All three must be normalised.
PixelRect paintShape(Surface& surface, const ShapeStyle& style, const RowSpans* outline, RowSpans* gaps,
                     RowSpans* inside) {
    PixelRect touched;
    // polygons() passes its outline even without a pen, so the pen is tested here as well as the
    // pointer.
    if (outline && style.pen) {
        touched = paintWith(surface, *outline, Brush::solid(style.pen->colour), style.drawMode, style.clip);
        if (gaps && style.pen->gapColour) {
            touched = touched.united(
                paintWith(surface, *gaps, Brush::solid(*style.pen->gapColour), style.drawMode, style.clip));
        }
    }
    if (inside && style.brush) {
        // Subtracting comes before painting the inside because a draw mode may read what is
        // already there: with an exclusive-or, a pixel painted by both pen and brush would be
        // combined twice. It edits the caller's rows in place, so they no longer hold the full
        // inside afterwards.
        if (outline && style.pen) inside->subtract(*outline);
        // Without a gap colour the off runs stay in the inside, and the brush shows through
        // between the dashes.
        if (gaps && style.pen && style.pen->gapColour) inside->subtract(*gaps);
        touched = touched.united(paintWith(surface, *inside, *style.brush, style.drawMode, style.clip));
    }
    return touched;
}

// A rectangle with a 1-pixel solid pen, or none, is the commonest shape of a metafile, and its pixels are
// known without a polygon's sorting and subtracting: the outline's segments, each without its end, go
// round the whole edge; the polygon's inside (left to right - 1 by top to bottom - 1) less the outline
// leaves left + 1 to right - 1 by top + 1 to bottom - 1. None, drawing nothing, for any other pen or a
// rectangle without an inside.
std::optional<PixelRect> paintThinRectangle(Surface& surface, PixelPoint topLeft, PixelPoint bottomRight,
                                            const ShapeStyle& style) {
    if (style.pen && (style.pen->width != 1 || style.pen->dash != PenDash::Solid)) return std::nullopt;
    const std::int64_t left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    // Corners given in reverse order land here too and take the polygon path, as does a box of
    // zero width or height.
    if (left >= right || top >= bottom) return std::nullopt;
    const std::int64_t first = std::max<std::int64_t>(top, 0);
    const std::int64_t last = std::min<std::int64_t>(bottom, surface.height() - 1);
    PixelRect touched;
    if (style.pen) {
        RowSpans outline(first, last);
        outline.add(top, {left, right});
        for (std::int64_t y = std::max(top + 1, first); y <= std::min(bottom - 1, last); ++y) {
            outline.add(y, {left, left});
            // left < right and top < bottom hold by now, so the two sides never share a pixel and
            // the top and bottom rows differ. The spans of a row are therefore disjoint and in
            // order from left to right, and need no normalising before they are painted.
            outline.add(y, {right, right});
        }
        outline.add(bottom, {left, right});
        touched = paintWith(surface, outline, Brush::solid(style.pen->colour), style.drawMode, style.clip);
    }
    if (style.brush) {
        // For corners (2, 3) and (6, 8), a pen takes columns 2 and 6 and rows 3 and 8, and the
        // brush gets columns 3 to 5 of rows 4 to 7. Without a pen it gets columns 2 to 5 of rows 3
        // to 7.
        const std::int64_t inset = style.pen ? 1 : 0;
        RowSpans inside(first, last);
        for (std::int64_t y = std::max(top + inset, first); y <= std::min(bottom - 1, last); ++y)
            inside.add(y, {left + inset, right - 1});
        touched = touched.united(paintWith(surface, inside, *style.brush, style.drawMode, style.clip));
    }
    return touched;
}

ShapePen outlinePen(const ShapeStyle& style) { return style.pen.value_or(ShapePen{}); }

}  // namespace

PixelRect Surface::polyline(std::span<const PixelPoint> points, const ShapeStyle& style) {
    if (!style.pen) return {};
    const ShapePen pen = outlinePen(style);
    const RowSpans rows = rowsFor(*this, points, penMargin(style));
    // Counts are ints, so a longer chain is capped for rowsReached() alone; the outline itself is
    // built from all the points.
    const int chain = int(std::min<std::size_t>(points.size(), INT32_MAX));
    const std::uint64_t spans = rowsReached(points, std::span(&chain, 1), false, penMargin(style), height());
    return paintInBands(rows.firstRow(), rows.lastRow(), spans, [&](std::int64_t first, std::int64_t last) {
        // Each call builds its own rows, limited to first to last, and shares only the points, pen
        // and style, which it does not change.
        RowSpans drawn(first, last), gaps(first, last);
        addPenOutline(*this, drawn, &gaps, points, false, pen.width, pen.dash);
        finishOutline(drawn, gaps);
        return paintShape(*this, style, &drawn, &gaps, nullptr);
    });
}

PixelRect Surface::polygons(std::span<const PixelPoint> points, std::span<const int> counts, FillRule rule,
                            const ShapeStyle& style) {
    const RowSpans rows = rowsFor(*this, points, penMargin(style));
    std::vector<RealPoint> corners;
    // Without a brush the corners stay empty although counts does not, so the scan must not be
    // asked for rows; the test before addRows() sees to that.
    if (style.brush) {
        corners.reserve(points.size());
        for (const PixelPoint& p : points) corners.push_back({double(p.x), double(p.y)});
    }
    PolygonScan scan(corners, counts, rule);
    const std::uint64_t spans = rowsReached(points, counts, true, penMargin(style), height());
    return paintInBands(rows.firstRow(), rows.lastRow(), spans, [&](std::int64_t first, std::int64_t last) {
        RowSpans inside(first, last), drawn(first, last), gaps(first, last);
        if (style.brush) scan.addRows(inside);
        if (style.pen) {
            std::size_t start = 0;
            for (const int count : counts) {
                // The sign is tested first, so a negative count is never converted to a huge
                // size_t. The first bad count ends the outlines: with 10 points and counts 4 and
                // 7, the first polygon is drawn and the second, needing 11, is not.
                if (count <= 0 || start + std::size_t(count) > points.size()) break;
                addPenOutline(*this, drawn, &gaps, points.subspan(start, std::size_t(count)), true,
                              style.pen->width, style.pen->dash);
                start += std::size_t(count);
            }
            // This follows the loop because the edges of all the polygons gather in one pair of
            // row sets, to be painted together rather than polygon by polygon.
            finishOutline(drawn, gaps);
        }
        return paintShape(*this, style, &drawn, &gaps, &inside);
    });
}

PixelRect Surface::rectangle(PixelPoint topLeft, PixelPoint bottomRight, const ShapeStyle& style) {
    // The test is for a value, not for a non-empty rectangle: a thin rectangle off the surface
    // returns an empty result and must not be drawn again as a polygon.
    if (const std::optional<PixelRect> thin = paintThinRectangle(*this, topLeft, bottomRight, style))
        return *thin;
    // The corners go round the edge in turn, and the closed outline joins the last to the first;
    // another order could make the sides cross.
    const std::vector<PixelPoint> corners = {
        {clampToFar(double(topLeft.x)), clampToFar(double(topLeft.y))},
        {clampToFar(double(bottomRight.x)), clampToFar(double(topLeft.y))},
        {clampToFar(double(bottomRight.x)), clampToFar(double(bottomRight.y))},
        {clampToFar(double(topLeft.x)), clampToFar(double(bottomRight.y))}};
    // Alternate or winding, a rectangle's inside is the same.
    const int count = 4;
    return polygons(corners, std::span(&count, 1), FillRule::Alternate, style);
}

PixelRect Surface::ellipse(PixelPoint corner1, PixelPoint corner2, const ShapeStyle& style) {
    const std::int64_t left = std::min(corner1.x, corner2.x), right = std::max(corner1.x, corner2.x);
    const std::int64_t top = std::min(corner1.y, corner2.y), bottom = std::max(corner1.y, corner2.y);
    const int width = style.pen ? penWidth(style.pen->width) : 1;
    RowSpans ring = rowsFor(*this, top, bottom, width);
    RowSpans inside(ring.firstRow(), ring.lastRow());
    // Without a pen both names mean the same rows, so the ring's pixels join the interior and the
    // brush covers the whole ellipse. The ring then stays empty.
    RowSpans& outline = style.pen ? ring : inside;
    if (left == right || top == bottom) {
        // No room inside: the line across that a box of that size draws.
        const BoxShape line({left, top}, {right, bottom}, width);
        for (std::int64_t y = ring.firstRow(); y <= ring.lastRow(); ++y) {
            const BoxShape::Runs runs = line.outline(y);
            for (int i = 0; i < runs.count; ++i) outline.add(y, runs.runs[std::size_t(i)]);
        }
    } else {
        const CircleShape shape(double(left), double(top), double(right), double(bottom), width);
        // These spans hold row numbers, not columns: left is the first row of a run and right the
        // last.
        for (const Span& rows : shape.visibleRows(this->width(), height(), true)) {
            for (std::int64_t y = rows.left; y <= rows.right; ++y) {
                const CircleShape::Row row = shape.row(y);
                outline.add(y, row.ringLeft);
                outline.add(y, row.ringRight);
                inside.add(y, row.interior);
            }
        }
    }
    // Normalising waits until every row is added, since paintShape() requires it and, without a
    // pen, one row of the inside receives both ring parts and the interior.
    ring.normalise();
    inside.normalise();
    // Passing no gaps is what makes an ellipse's pen solid whatever its dash.
    return paintShape(*this, style, style.pen ? &ring : nullptr, nullptr, &inside);
}

PixelRect Surface::fill(const RowSpans& area, const ShapeStyle& style) {
    if (!style.brush) return {};
    return paintWith(*this, area, *style.brush, style.drawMode, style.clip);
}

PixelRect Surface::fill(const ClipRegion& region, const ShapeStyle& style) {
    if (!style.brush) return {};
    const std::optional<BrushOp> op = BrushOp::of(*style.brush, style.drawMode);
    if (!op) return {};
    // One painter serves all the boxes, so touched() at the end spans everything painted.
    SpanPainter painter(*this, *op, style.clip);
    // The boxes are disjoint, so each pixel is painted once.
    for (const PixelBox& box : region.boxes()) {
        const std::int64_t first = std::max<std::int64_t>(box.top, 0);
        // A box's bottom and right are exclusive, while the loop and paint() take the last row and
        // column: a box from -2 to 5 on a surface 4 rows high paints rows 0 to 3.
        const std::int64_t last = std::min<std::int64_t>(box.bottom, height()) - 1;
        for (std::int64_t y = first; y <= last; ++y) painter.paint(y, box.left, box.right - 1);
    }
    return painter.touched();
}

}  // namespace lumbra
