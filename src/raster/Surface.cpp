/*
 * Draws lines, points, boxes and circles given in float coordinates onto a surface, and manages
 * the copying, moving and filling of its pixels. A primitive rounds its coordinates to the grid,
 * takes its raster operations from the style and builds a shape that is asked for its spans row by
 * row. SpanPainter cuts those spans to the surface, combines them with the pixels and keeps the
 * rectangle that the primitive returns. Coordinates that have no place on the grid, or a style
 * with nothing to paint, end the call early with an empty rectangle.
 */
#include "raster/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "raster/BoxShape.h"
#include "raster/CircleShape.h"
#include "raster/Grid.h"
#include "raster/PenStroke.h"
#include "raster/PixelBuffers.h"
#include "raster/RasterOp.h"
#include "raster/SegmentClip.h"
#include "raster/SpanPainter.h"
#include "raster/ThinLine.h"

namespace lumbra {
namespace {

struct GridSegment {
    PixelPoint from;
    PixelPoint to;
};

// The ends on the pixel grid. A segment reaching beyond +-kFarCoordinate is first clipped to that square,
// which leaves everything that can show (to double precision); none when it lies wholly beyond.
std::optional<GridSegment> gridSegment(float x1, float y1, float x2, float y2) {
    const std::optional<double> ax = toGrid(x1), ay = toGrid(y1), bx = toGrid(x2), by = toGrid(y2);
    if (!ax || !ay || !bx || !by) return std::nullopt;
    RealSegment segment{{*ax, *ay}, {*bx, *by}};
    const double far = double(kFarCoordinate);
    // Clipping comes before clampToFar because clamping each coordinate by itself would change the
    // slope: with F the far coordinate, a line from (0, 0) to (4F, 2F) would end at (F, F), while
    // clipping ends it at (F, F / 2).
    if (std::max({std::abs(*ax), std::abs(*ay), std::abs(*bx), std::abs(*by)}) > far) {
        const std::optional<RealSegment> clipped = clipSegment(segment, {-far, -far, far, far});
        if (!clipped) return std::nullopt;
        segment = *clipped;
    }
    const auto onGrid = [](RealPoint p) {
        // A clipped end is rarely a whole number, so it is rounded again here; ends that needed no
        // clipping pass through the same step.
        return PixelPoint{clampToFar(std::nearbyint(p.x)), clampToFar(std::nearbyint(p.y))};
    };
    return GridSegment{onGrid(segment.from), onGrid(segment.to)};
}

// The coordinates are clamped independently, without the clipping of gridSegment: a point has no
// slope to keep, and the edges of a box stay parallel to the axes wherever its corners move.
std::optional<PixelPoint> gridPoint(float x, float y) {
    const std::optional<double> gx = toGrid(x), gy = toGrid(y);
    if (!gx || !gy) return std::nullopt;
    return PixelPoint{clampToFar(*gx), clampToFar(*gy)};
}

// Only the rows near where the centre line crosses the surface can show, however long the stroke.
void paintStroke(SpanPainter& painter, const PenStroke& stroke, int width) {
    // The surface is widened by the margin before the centre line is clipped to it, since a wide
    // stroke can show while its centre runs outside. With a width of 10 the margin is 7, and a
    // surface 100 pixels wide is taken as -7 to 106.
    const double margin = 0.5 * width + 2;
    const std::optional<RealSegment> near = clipSegment(
        stroke.centreLine(), {-margin, -margin, painter.width() - 1 + margin, painter.height() - 1 + margin});
    if (!near) return;
    // The margin is added again around the clipped part, because the stroke's body and ends reach
    // rows that its centre line does not.
    const double nearTop = std::min(near->from.y, near->to.y) - margin;
    const double nearBottom = std::max(near->from.y, near->to.y) + margin;
    const std::int64_t first =
        std::max({stroke.firstRow(), std::int64_t(std::floor(nearTop)), std::int64_t(0)});
    const std::int64_t last =
        std::min({stroke.lastRow(), std::int64_t(std::ceil(nearBottom)), std::int64_t(painter.height()) - 1});
    for (std::int64_t y = first; y <= last; ++y)
        if (const std::optional<Span> span = stroke.span(y)) painter.paint(y, span->left, span->right);
}

// The pen's operation; none without a pen or for a draw mode outside 1 to 16.
std::optional<RasterOp> penOp(const ShapeStyle& style) {
    if (!style.pen) return std::nullopt;
    return RasterOp::forMode(style.drawMode, style.pen->colour);
}

// The painters of an outlined and filled shape: the outline's with the pen, the inside's with the brush,
// each present when the style has what it paints with.
struct ShapePainters {
    // The colour 0 only serves to test the draw mode. When the mode is refused, both painters stay
    // empty and valid() is false, so the callers stop before using either.
    ShapePainters(Surface& surface, const ShapeStyle& style) {
        if (!RasterOp::forMode(style.drawMode, 0)) return;
        if (const std::optional<RasterOp> op = penOp(style)) outline.emplace(surface, *op, style.clip);
        if (!style.brush) return;
        // A solid brush paints through one operation, as the pen does, without a pattern's cells.
        if (style.brush->isSolid()) {
            // The operation is dereferenced unchecked because the same draw mode has passed the
            // test at the top.
            inside.emplace(surface, *RasterOp::forMode(style.drawMode, style.brush->colourAt(0, 0)),
                           style.clip);
            return;
        }
        // The operations go into the member before the painter is made: for a brush that is not
        // uniform the painter keeps a pointer to them, so they must live as long as it does.
        brush = BrushOp::of(*style.brush, style.drawMode);
        inside.emplace(surface, *brush, style.clip);
    }
    // The inside's painter points at `brush`.
    ShapePainters(const ShapePainters&) = delete;
    ShapePainters& operator=(const ShapePainters&) = delete;

    bool valid() const { return outline || inside; }
    PixelRect touched() const {
        const PixelRect drawn = outline ? outline->touched() : PixelRect{};
        return drawn.united(inside ? inside->touched() : PixelRect{});
    }

    // Stays empty for a solid brush, whose painter holds its single operation itself.
    std::optional<BrushOp> brush;
    std::optional<SpanPainter> outline;
    std::optional<SpanPainter> inside;
};

// Paints the rows of a box that lie on the surface. When `filled`, each row is one span from the
// start of its first run to the end of its last, all with `pen`; otherwise `pen` paints the runs
// and `interior`, if given, the gaps between them. The two ways never mix on a row, so a draw mode
// that depends on the pixel already there is not applied twice through them.
void paintBox(const BoxShape& shape, SpanPainter& pen, SpanPainter* interior, bool filled) {
    const std::int64_t first = std::max<std::int64_t>(shape.firstRow(), 0);
    const std::int64_t last = std::min<std::int64_t>(shape.lastRow(), pen.height() - 1);
    const auto paintRow = [&](std::int64_t y, const BoxShape::Runs& outline) {
        if (outline.count == 0) return;
        if (filled) {
            pen.paint(y, outline.runs[0].left, outline.runs[std::size_t(outline.count - 1)].right);
            return;
        }
        for (std::size_t i = 0; i < std::size_t(outline.count); ++i) {
            pen.paint(y, outline.runs[i].left, outline.runs[i].right);
            // Runs 0..2 and 7..9 leave the gap 3..6. Runs that touch give an empty gap, which the
            // painter drops.
            if (interior && i > 0)
                interior->paint(y, outline.runs[i - 1].right + 1, outline.runs[i].left - 1);
        }
    };
    const auto paintRows = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t y = std::max(from, first); y <= std::min(to, last); ++y)
            paintRow(y, shape.outline(y));
    };

    // The span holds row numbers here, not columns: its left is the first repeated row and its
    // right the last.
    const Span repeated = shape.repeatedRows();
    if (repeated.isEmpty()) {
        paintRows(first, last);
        return;
    }
    paintRows(first, repeated.left - 1);
    // One row stands for all the repeated ones, which are skipped at once when nothing of them shows.
    const std::int64_t from = std::max(repeated.left, first);
    // The repeated rows are cut to the surface first, so a very tall box costs no more than the
    // rows that show.
    const std::int64_t to = std::min(repeated.right, last);
    if (from <= to) {
        const BoxShape::Runs outline = shape.outline(from);
        const auto shows = [&](std::int64_t left, std::int64_t right) {
            return right >= 0 && left < pen.width();
        };
        // With a fill or an interior, everything between the outer ends counts as showing. With
        // the outline alone each run is tested: on a surface 100 wide, runs -20..-18 and 150..152
        // enclose the surface but put nothing on it, so the whole loop is skipped.
        bool anyShows = shows(outline.runs[0].left, outline.runs[std::size_t(outline.count - 1)].right);
        if (!filled && !interior)
            anyShows = std::any_of(outline.runs.begin(), outline.runs.begin() + outline.count,
                                   [&](Span run) { return shows(run.left, run.right); });
        if (anyShows)
            for (std::int64_t y = from; y <= to; ++y) paintRow(y, outline);
    }
    paintRows(repeated.right + 1, last);
}

// Each span from visibleRows is a range of rows to walk. The shape is told whether there is an
// interior, since rows whose ring misses the surface may still show their inside. Parts of a row
// that are empty or off the surface are dropped by the painter.
void paintCircle(const CircleShape& shape, SpanPainter& pen, SpanPainter* interior) {
    for (const Span& rows : shape.visibleRows(pen.width(), pen.height(), interior != nullptr)) {
        for (std::int64_t y = rows.left; y <= rows.right; ++y) {
            const CircleShape::Row row = shape.row(y);
            pen.paint(y, row.ringLeft.left, row.ringLeft.right);
            pen.paint(y, row.ringRight.left, row.ringRight.right);
            if (interior) interior->paint(y, row.interior.left, row.interior.right);
        }
    }
}

}  // namespace

// An empty rectangle is passed over, as its position would otherwise stretch the result. The far
// edges are added in 64 bits, where left + width cannot overflow. For example, {0, 0, 10, 10} and
// {20, 5, 10, 10} give {0, 0, 30, 15}.
PixelRect PixelRect::united(const PixelRect& other) const {
    if (other.isEmpty()) return *this;
    if (isEmpty()) return other;
    const std::int64_t l = std::min(left, other.left);
    const std::int64_t t = std::min(top, other.top);
    const std::int64_t r = std::max(std::int64_t(left) + width, std::int64_t(other.left) + other.width);
    const std::int64_t b = std::max(std::int64_t(top) + height, std::int64_t(other.top) + other.height);
    return {int(l), int(t), int(r - l), int(b - t)};
}

Surface::Surface(int width, int height, std::uint32_t colour) {
    *this = unfilled(width, height);
    fill(colour);
}

Surface Surface::unfilled(int width, int height) {
    Surface surface;
    // A width or height of zero or less gives the default surface, so no negative size reaches the
    // multiplication below.
    if (width <= 0 || height <= 0) return surface;
    surface.pixels_ = PixelMemory(std::size_t(std::uint64_t(width) * std::uint64_t(height)));
    surface.width_ = width;
    surface.height_ = height;
    return surface;
}

Surface::Surface(const Surface& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_.copy()) {}

Surface& Surface::operator=(const Surface& other) {
    if (this == &other) return *this;
    // The temporary is an rvalue, so this goes to the move assignment and does not call itself.
    // Only the number of pixels matters for reuse: a 200 by 100 surface can take over a 100 by 200
    // one in place.
    if (pixels_.size() != other.pixels_.size() || other.pixels_.isFrozen()) return *this = Surface(other);
    // As many pixels: copied into the memory this surface has, so that only one copy is ever held.
    width_ = other.width_;
    height_ = other.height_;
    if (pixels_.size() > 0) std::memcpy(bits(), other.bits(), pixels_.size() * sizeof(std::uint32_t));
    return *this;
}

// The source's sizes go to zero along with its pixels, so that it does not claim rows it no longer
// holds.
Surface::Surface(Surface&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    pixels_ = std::move(other.pixels_);
    return *this;
}

void Surface::fill(std::uint32_t colour) {
    // The test takes bytes while both fills take a number of pixels: 1000 by 1000 pixels are asked
    // about as 4,000,000 bytes.
    if (outgrowsCache(pixels_.size() * sizeof(std::uint32_t)))
        streamFill(pixels_.data(), pixels_.size(), colour);
    else
        std::fill_n(pixels_.data(), pixels_.size(), colour);
}

PixelRect Surface::line(float x1, float y1, float x2, float y2, const ShapeStyle& style) {
    const std::optional<RasterOp> op = penOp(style);
    const std::optional<GridSegment> segment = gridSegment(x1, y1, x2, y2);
    // The ends are compared after rounding, so a line shorter than a pixel may draw nothing;
    // point() is what draws a dot.
    if (!op || !segment || segment->from == segment->to) return {};
    const int width = penWidth(style.pen->width);
    // Only a width of 1 looks at the dashes, so a wider styled pen falls through to the solid
    // stroke.
    if (width == 1 && style.pen->dash != PenDash::Solid) {
        // A dashed segment is the chain of its two ends, whose dashes start at its start.
        const PixelPoint ends[] = {segment->from, segment->to};
        return polyline(ends, style);
    }
    SpanPainter painter(*this, *op, style.clip);
    if (width == 1)
        paintThinLine(painter, segment->from, segment->to);
    else
        paintStroke(painter, PenStroke(segment->from, segment->to, width), width);
    return painter.touched();
}

PixelRect Surface::point(float x, float y, const ShapeStyle& style) {
    const std::optional<RasterOp> op = penOp(style);
    const std::optional<PixelPoint> at = gridPoint(x, y);
    if (!op || !at) return {};
    SpanPainter painter(*this, *op, style.clip);
    const int width = penWidth(style.pen->width);
    // A point is a stroke whose two ends coincide, so the pen's width alone gives its size.
    paintStroke(painter, PenStroke(*at, *at, width), width);
    return painter.touched();
}

PixelRect Surface::box(float x1, float y1, float x2, float y2, const ShapeStyle& style) {
    const std::optional<PixelPoint> a = gridPoint(x1, y1), b = gridPoint(x2, y2);
    ShapePainters painters(*this, style);
    if (!painters.valid() || !a || !b) return {};
    const BoxShape shape(*a, *b, style.pen ? style.pen->width : 1);
    if (!painters.outline) {
        // Without a pen there is no outline to leave out, so the inside's painter covers the box
        // right to its edge.
        paintBox(shape, *painters.inside, nullptr, true);
    } else if (style.brush && style.brush->isSolid() && style.brush->colourAt(0, 0) == style.pen->colour) {
        // The same colour under the same draw mode is the same operation, so the outline's painter
        // covers outline and inside together with one span a row.
        paintBox(shape, *painters.outline, nullptr, true);
    } else {
        paintBox(shape, *painters.outline, painters.inside ? &*painters.inside : nullptr, false);
    }
    return painters.touched();
}

PixelRect Surface::circle(float x, float y, float radius, const ShapeStyle& style) {
    ShapePainters painters(*this, style);
    if (!painters.valid() || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return {};
    // A negative radius draws as its absolute value.
    const double r = std::abs(double(radius));
    // The edges are rounded, not the centre and radius: a centre of 10.5 with radius 3 gives 7.5
    // and 13.5, which round to 8 and 14. A centre of 10 with radius 0.4 gives 10 on both sides and
    // is drawn as a dot or line below.
    const double left = std::nearbyint(x - r), right = std::nearbyint(x + r);
    const double top = std::nearbyint(y - r), bottom = std::nearbyint(y + r);
    // Without a pen the ring is inside too.
    SpanPainter& ring = painters.outline ? *painters.outline : *painters.inside;
    SpanPainter* inside = painters.inside ? &*painters.inside : nullptr;
    const int width = penWidth(style.pen ? style.pen->width : 1);
    if (left == right || top == bottom) {
        // No room inside: a dot or a line across, as the box of that size draws it.
        paintBox(
            BoxShape({clampToFar(left), clampToFar(top)}, {clampToFar(right), clampToFar(bottom)}, width),
            ring, nullptr, false);
        return painters.touched();
    }
    // The edges go in as rounded but unclamped doubles, since pulling in one side of a huge circle
    // would change its curve.
    paintCircle(CircleShape(left, top, right, bottom, width), ring, inside);
    return painters.touched();
}

}  // namespace lumbra
