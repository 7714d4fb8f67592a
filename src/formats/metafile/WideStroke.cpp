/*
 * Builds a wide line as a union of simple shapes: for each segment of some length, a disc at both
 * ends and a four-cornered band between them. All go into one RowSpans limited to the caller's
 * rows, where they overlap freely until the single normalise at the end.
 */
#include "formats/metafile/WideStroke.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "raster/PenStroke.h"
#include "raster/PolygonFill.h"

namespace lumbra::metafile {
namespace {

// The ends must differ, since the normal is found by dividing by the length; wideStroke skips
// segments that would break this.
void addBand(RowSpans& drawn, PixelPoint from, PixelPoint to, double half, double shift) {
    const double dx = double(to.x - from.x), dy = double(to.y - from.y);
    const double length = std::hypot(dx, dy);
    const double nx = -dy / length * half, ny = dx / length * half;
    const RealPoint a{double(from.x) - shift, double(from.y) - shift};
    const RealPoint b{double(to.x) - shift, double(to.y) - shift};
    const std::array<RealPoint, 4> corners = {
        {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}};
    const double top = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const double bottom = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    // For a width of 4 along row 0, the edges lie at -2.5 and 1.5, so rows -3 to 2 are scanned,
    // cut to the rows of `drawn`.
    RowSpans band(std::max(drawn.firstRow(), std::int64_t(std::floor(top))),
                  std::min(drawn.lastRow(), std::int64_t(std::ceil(bottom))));
    const int count = 4;
    addPolygonInterior(band, corners, std::span(&count, 1), FillRule::Winding);
    drawn.add(band);
}

void addDisc(RowSpans& drawn, PixelPoint at, int width) {
    // A stroke from a point to itself leaves just the pen's disc.
    const PenStroke disc(at, at, width);
    const std::int64_t first = std::max(drawn.firstRow(), disc.firstRow());
    const std::int64_t last = std::min(drawn.lastRow(), disc.lastRow());
    for (std::int64_t y = first; y <= last; ++y)
        if (const std::optional<Span> span = disc.span(y)) drawn.add(y, *span);
}

}  // namespace

RowSpans wideStroke(std::span<const PixelPoint> points, int width, std::int64_t first, std::int64_t last) {
    width = penWidth(width);
    RowSpans drawn(first, last);
    const double shift = width % 2 == 0 ? 0.5 : 0;
    // Written as i + 1 < size because size - 1 would wrap round for an empty chain. Fewer than two
    // points draw nothing.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const PixelPoint from = points[i], to = points[i + 1];
        if (from.x == to.x && from.y == to.y) continue;
        addDisc(drawn, from, width);
        addDisc(drawn, to, width);
        addBand(drawn, from, to, width / 2.0, shift);
    }
    drawn.normalise();
    return drawn;
}

}  // namespace lumbra::metafile
