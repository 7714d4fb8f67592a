// The shapes that a ShapeStyle draws, and blits: the primitives that metafiles need beyond the canvas's own.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "canvas/BoxShape.h"
#include "canvas/CircleShape.h"
#include "canvas/PenOutline.h"
#include "canvas/PolygonFill.h"
#include "canvas/SpanPainter.h"
#include "canvas/Surface.h"

namespace lumbra {
namespace {

// The rows of the surface that a shape reaching from top to bottom, and `margin` further, may cover.
RowSpans rowsFor(const Surface& surface, std::int64_t top, std::int64_t bottom, std::int64_t margin) {
    // Clamped to the surface: rows 10 to 20 with margin 3 on a surface 15 high give 7 to 14. A
    // shape wholly above or below ends up with its first row after its last, which leaves no rows
    // to visit.
    return RowSpans(std::max<std::int64_t>(top - margin, 0),
                    std::min<std::int64_t>(bottom + margin, surface.height() - 1));
}

RowSpans rowsFor(const Surface& surface, std::span<const PixelPoint> points, std::int64_t margin) {
    // With no points the search below would return end iterators, which must not be dereferenced.
    if (points.empty()) return RowSpans(0, -1);
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](const PixelPoint& a, const PixelPoint& b) { return a.y < b.y; });
    return rowsFor(surface, low->y, high->y, margin);
}

int penMargin(const ShapeStyle& style) { return style.pen ? penWidth(style.pen->width) : 1; }

PixelRect paintWith(Surface& surface, const RowSpans& area, const Brush& brush, int drawMode,
                    const ClipRegion* clip) {
    const std::optional<BrushOp> op = BrushOp::of(brush, drawMode);
    // Without an operation for this draw mode nothing is painted, and the empty rectangle says so.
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
    if (outline && style.pen) {
        touched = paintWith(surface, *outline, Brush::solid(style.pen->colour), style.drawMode, style.clip);
        // Without a gap colour the off runs are not painted here, and whatever the inside puts
        // there shows through them. Outline and gaps are not subtracted from each other at this
        // point, so they have to arrive disjoint.
        if (gaps && style.pen->gapColour) {
            touched = touched.united(
                paintWith(surface, *gaps, Brush::solid(*style.pen->gapColour), style.drawMode, style.clip));
        }
    }
    if (inside && style.brush) {
        // Draw modes may combine with the pixel already there: under an inverting one, a pixel
        // painted by both outline and inside would turn back to its old value. The subtraction
        // changes the caller's spans.
        if (outline && style.pen) inside->subtract(*outline);
        // Taken out only when the gaps were painted above; otherwise the brush would leave holes
        // along a dashed outline.
        if (gaps && style.pen && style.pen->gapColour) inside->subtract(*gaps);
        touched = touched.united(paintWith(surface, *inside, *style.brush, style.drawMode, style.clip));
    }
    return touched;
}

ShapePen outlinePen(const ShapeStyle& style) { return style.pen.value_or(ShapePen{}); }

// The source column (or row) that target offset i of n falls on, mirrored when the signs differ.
std::int64_t sourceIndex(std::int64_t i, std::int64_t targetSize, std::int64_t sourceStart,
                         std::int64_t sourceSize) {
    const std::int64_t n = std::abs(targetSize), m = std::abs(sourceSize);
    // For i from 0 to n - 1 this stays within 0 to m - 1. Four target columns over two source
    // columns read 0, 0, 1, 1; two over four read 1 and 3. n must not be 0, which blit makes sure
    // of by returning early.
    std::int64_t at = (2 * i + 1) * m / (2 * n);
    if ((targetSize < 0) != (sourceSize < 0)) at = m - 1 - at;
    // A negative size reaches back from its start: start 10 with size -4 covers 6 to 9, so
    // counting begins at the lower end.
    return std::min(sourceStart, sourceStart + sourceSize) + at;
}

}  // namespace

PixelRect Surface::polyline(std::span<const PixelPoint> points, const ShapeStyle& style) {
    // An open line has no inside, so without a pen there is nothing to draw, whatever the brush.
    if (!style.pen) return {};
    const ShapePen pen = outlinePen(style);
    RowSpans drawn = rowsFor(*this, points, penMargin(style));
    RowSpans gaps(drawn.firstRow(), drawn.lastRow());
    addPenOutline(*this, drawn, &gaps, points, false, pen.width, pen.dash);
    // Has to run before paintShape, which expects finished, normalised spans.
    finishOutline(drawn, gaps);
    return paintShape(*this, style, &drawn, &gaps, nullptr);
}

PixelRect Surface::polygons(std::span<const PixelPoint> points, std::span<const int> counts, FillRule rule,
                            const ShapeStyle& style) {
    RowSpans inside = rowsFor(*this, points, penMargin(style));
    RowSpans drawn(inside.firstRow(), inside.lastRow());
    RowSpans gaps(inside.firstRow(), inside.lastRow());
    if (style.brush) {
        std::vector<RealPoint> corners;
        corners.reserve(points.size());
        for (const PixelPoint& p : points) corners.push_back({double(p.x), double(p.y)});
        // All polygons go in together, so that the fill rule can weigh one against another, as for
        // a hole cut by an inner polygon.
        addPolygonInterior(inside, corners, counts, rule);
    }
    if (style.pen) {
        std::size_t start = 0;
        for (const int count : counts) {
            // The same test ends the loop over polygons in the interior fill, so fill and outline
            // stop at the same one. Five points with counts 3 and 4 draw the first polygon only,
            // since 3 + 4 exceeds 5.
            if (count <= 0 || start + std::size_t(count) > points.size()) break;
            addPenOutline(*this, drawn, &gaps, points.subspan(start, std::size_t(count)), true,
                          style.pen->width, style.pen->dash);
            start += std::size_t(count);
        }
        // Once, after the last polygon, so that the outline is settled against the gaps for all of
        // them together.
        finishOutline(drawn, gaps);
    }
    return paintShape(*this, style, &drawn, &gaps, &inside);
}

PixelRect Surface::ellipse(PixelPoint corner1, PixelPoint corner2, const ShapeStyle& style) {
    const std::int64_t left = std::min(corner1.x, corner2.x), right = std::max(corner1.x, corner2.x);
    const std::int64_t top = std::min(corner1.y, corner2.y), bottom = std::max(corner1.y, corner2.y);
    const int width = style.pen ? penWidth(style.pen->width) : 1;
    RowSpans ring = rowsFor(*this, top, bottom, width);
    RowSpans inside(ring.firstRow(), ring.lastRow());
    // With no pen the ring's pixels are added to the inside instead, so the brush fills the
    // ellipse out to its edge.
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
        // Each span here holds rows, not columns: its left and right are the first and last row of
        // a visible stretch.
        for (const Span& rows : shape.visibleRows(this->width(), height(), true)) {
            for (std::int64_t y = rows.left; y <= rows.right; ++y) {
                const CircleShape::Row row = shape.row(y);
                outline.add(y, row.ringLeft);
                outline.add(y, row.ringRight);
                inside.add(y, row.interior);
            }
        }
    }
    // Runs were added piecemeal, and without a pen ring and interior runs share one set;
    // paintShape needs them normalised.
    ring.normalise();
    inside.normalise();
    // No gaps are passed: the ring is drawn unbroken, as only the pen's width and colour are used
    // here.
    return paintShape(*this, style, style.pen ? &ring : nullptr, nullptr, &inside);
}

PixelRect Surface::fill(const RowSpans& area, const Brush& brush, int drawMode, const ClipRegion* clip) {
    return paintWith(*this, area, brush, drawMode, clip);
}

PixelRect Surface::fill(const ClipRegion& region, const Brush& brush, int drawMode, const ClipRegion* clip) {
    const std::optional<BrushOp> op = BrushOp::of(brush, drawMode);
    if (!op) return {};
    SpanPainter painter(*this, *op, clip);
    // The boxes are disjoint, so each pixel is painted once.
    for (const PixelBox& box : region.boxes()) {
        // Rows are clamped here so that a box reaching far outside costs no empty passes; columns
        // are left for the painter to clip. A box's bottom and right are exclusive: top 5 and
        // bottom 8 paint rows 5 to 7.
        const std::int64_t first = std::max<std::int64_t>(box.top, 0);
        const std::int64_t last = std::min<std::int64_t>(box.bottom, height()) - 1;
        for (std::int64_t y = first; y <= last; ++y) painter.paint(y, box.left, box.right - 1);
    }
    return painter.touched();
}

// Target pixel (x, y) of the box reads the source pixel at the same fraction of the source's box,
// taken at the centre of the target pixel: columns c of n read source column floor((2c + 1) m / 2n).
PixelRect Surface::blit(const BlitTarget& target, const BlitSource& source, TernaryOp op, const Brush* brush,
                        const ClipRegion* clip) {
    if (target.width == 0 || target.height == 0) return {};
    const bool readsSource = op.usesSource();
    if (readsSource && (!source.pixels || source.width == 0 || source.height == 0)) return {};
    // A negative size extends to the left or upward: x 10 with width -4 covers columns 6 to 9. The
    // sign is used again in sourceIndex, which mirrors when target and source differ.
    const std::int64_t left = std::min(target.x, target.x + target.width);
    const std::int64_t top = std::min(target.y, target.y + target.height);
    const PixelBox box =
        PixelBox{left, top, left + std::abs(target.width), top + std::abs(target.height)}.intersected(
            {0, 0, width(), height()});
    if (box.isEmpty()) return {};
    // An operation that uses a pattern but is given no brush works with pattern colour 0 at every
    // pixel.
    const bool readsPattern = op.usesPattern() && brush;
    const Brush black = Brush::solid(0);
    const Brush& pattern = brush ? *brush : black;
    std::int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    std::uint32_t lastPattern = 0, lastSource = 0;
    // Must match the starting lastPattern and lastSource, both 0: a first pixel with those colours
    // uses it without reducing again.
    RasterOp pixelOp = op.reduce(0, 0);
    for (std::int64_t y = box.top; y < box.bottom; ++y) {
        std::int64_t sy = 0;
        if (readsSource) {
            // The offset counts from the unclipped top, not from box.top, so a target partly off
            // the surface keeps its scale and position. Rows that fall outside the source leave
            // the target as it was.
            sy = sourceIndex(y - top, target.height, source.y, source.height);
            if (sy < 0 || sy >= source.pixels->height()) continue;
        }
        std::uint32_t* row = bits() + std::size_t(y) * std::size_t(width());
        for (std::int64_t x = box.left; x < box.right; ++x) {
            if (clip && !clip->contains(x, y)) continue;
            // Where the brush shows nothing, the pixel is left alone and does not count as
            // touched.
            if (readsPattern && !pattern.shownAt(x, y)) continue;
            std::uint32_t s = 0;
            if (readsSource) {
                const std::int64_t sx = sourceIndex(x - left, target.width, source.x, source.width);
                if (sx < 0 || sx >= source.pixels->width()) continue;
                s = source.pixels->pixel(int(sx), int(sy));
            }
            // Neighbours mostly share their pattern and source colours: the reduced operation is kept.
            const std::uint32_t p = readsPattern ? pattern.colourAt(x, y) : 0;
            if (p != lastPattern || s != lastSource) {
                lastPattern = p;
                lastSource = s;
                pixelOp = op.reduce(p, s);
            }
            row[x] = (row[x] & pixelOp.keep) ^ pixelOp.flip;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Still at their starting values when every pixel was skipped, by the clip, the brush or the
    // source's bounds.
    if (minX > maxX) return {};
    // The limits are inclusive, hence the 1: columns 3 to 5 make a width of 3.
    return {int(minX), int(minY), int(maxX - minX + 1), int(maxY - minY + 1)};
}

}  // namespace lumbra
