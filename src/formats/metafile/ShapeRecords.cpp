// Records that draw lines and shapes with the selected pen and brush.
#include <algorithm>
#include <climits>
#include <vector>

#include "formats/metafile/MetafilePlayer.h"
#include "formats/metafile/MetafileRecords.h"
#include "formats/metafile/WideStroke.h"
#include "raster/EllipsePath.h"
#include "raster/FloodFill.h"
#include "raster/ShapeBands.h"

namespace lumbra::metafile::records {
namespace {

// Points stored x, y from word `first`, as many as the record holds of `count`.
std::vector<PixelPoint> pointsAt(const Player& player, const Params& p, std::size_t first,
                                 std::size_t count) {
    std::vector<PixelPoint> points;
    count = std::min(count, (p.size() - std::min(p.size(), first)) / 2);
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        points.push_back(player.toPixel(p.signedWord(first + 2 * i), p.signedWord(first + 2 * i + 1)));
    return points;
}

// The box of a shape record (bottom, right, top, left from word `first`) in pixels. The classic
// platform leaves the right and bottom edges out of shapes, so the last column and row are one before
// them; none when nothing is left.
std::optional<RealBox> shapeBox(const Player& player, const Params& p, std::size_t first) {
    const PixelBox box = player.toPixelBox(p.signedWord(first + 3), p.signedWord(first + 2),
                                           p.signedWord(first + 1), p.signedWord(first));
    if (box.right <= box.left || box.bottom <= box.top) return std::nullopt;
    return RealBox{double(box.left), double(box.top), double(box.right - 1), double(box.bottom - 1)};
}

std::vector<PixelPoint> rounded(const std::vector<RealPoint>& points) {
    std::vector<PixelPoint> pixels;
    pixels.reserve(points.size());
    for (const RealPoint& p : points)
        pixels.push_back({clampToFar(std::nearbyint(p.x)), clampToFar(std::nearbyint(p.y))});
    return pixels;
}

// A chain costs at least a span on each row that each of its segments, widened by the pen, reaches.
// That is known before the scan, so a polygon of thousands of tall edges that the budget cannot pay for
// is never scanned.
bool affordsChains(Player& player, std::span<const PixelPoint> points, std::span<const int> counts,
                   bool closed, const ShapeStyle& style) {
    const std::uint64_t spans =
        rowsReached(points, counts, closed, style.pen ? style.pen->width : 1, player.target().height());
    return player.affords(spans * PlayBudget::kSpanCost);
}

// A wide pen is widened as the classic platform widens lines (see WideStroke.h); a thin one, the only
// kind that may be dashed, draws the canvas's segments.
void polyline(Player& player, std::span<const PixelPoint> points) {
    const ShapeStyle style = player.shapeStyle(false);
    const int count = int(std::min<std::size_t>(points.size(), INT32_MAX));
    if (!style.pen || !affordsChains(player, points, std::span(&count, 1), false, style)) return;
    if (style.pen->width == 1) {
        player.target().polyline(points, style);
        return;
    }
    const RowSpans drawn = wideStroke(points, style.pen->width, 0, player.target().height() - 1);
    player.target().fill(drawn,
                         ShapeStyle::filling(Brush::solid(style.pen->colour), style.drawMode, style.clip));
}

void fillPolygons(Player& player, const std::vector<PixelPoint>& points, std::span<const int> counts) {
    const ShapeStyle style = player.shapeStyle(true);
    if (affordsChains(player, points, counts, true, style))
        player.target().polygons(points, counts, player.dc().fillRule, style);
}

void polygon(Player& player, const std::vector<PixelPoint>& points) {
    const int count = int(points.size());
    fillPolygons(player, points, std::span(&count, 1));
}

void lineTo(Player& player, const Params& p) {
    DeviceContext& dc = player.dc();
    const RealPoint to{double(p.signedWord(1)), double(p.signedWord(0))};
    const PixelPoint ends[] = {player.toPixel(dc.position.x, dc.position.y), player.toPixel(to.x, to.y)};
    polyline(player, ends);
    dc.position = to;
}

void polyPolygon(Player& player, const Params& p) {
    const std::size_t polygons = std::min<std::size_t>(p.word(0), p.size() - 1);
    std::vector<int> counts;
    std::size_t total = 0;
    for (std::size_t i = 0; i < polygons; ++i) {
        counts.push_back(p.word(1 + i));
        total += p.word(1 + i);
    }
    const std::vector<PixelPoint> points = pointsAt(player, p, 1 + polygons, total);
    if (points.size() < total) return;
    fillPolygons(player, points, counts);
}

void rectangle(Player& player, const Params& p) {
    const std::optional<RealBox> box = shapeBox(player, p, 0);
    if (!box) return;
    player.target().rectangle({std::int64_t(box->left), std::int64_t(box->top)},
                              {std::int64_t(box->right), std::int64_t(box->bottom)}, player.shapeStyle(true));
}

void roundRect(Player& player, const Params& p) {
    const std::optional<RealBox> box = shapeBox(player, p, 2);
    if (!box) return;
    const double width = player.dc().mapping.lengthX(p.signedWord(1));
    const double height = player.dc().mapping.lengthY(p.signedWord(0));
    polygon(player, rounded(roundedBox(*box, width, height)));
}

void ellipse(Player& player, const Params& p) {
    const std::optional<RealBox> box = shapeBox(player, p, 0);
    if (!box) return;
    player.target().ellipse({std::int64_t(box->left), std::int64_t(box->top)},
                            {std::int64_t(box->right), std::int64_t(box->bottom)}, player.shapeStyle(true));
}

// Arcs run counterclockwise in logical units; a mapping that turns one axis over makes that clockwise
// on the picture.
void arcShape(Player& player, const Params& p, std::uint16_t function) {
    const std::optional<RealBox> box = shapeBox(player, p, 4);
    if (!box) return;
    const RealPoint end = player.dc().mapping.toDevice(p.signedWord(1), p.signedWord(0));
    const RealPoint start = player.dc().mapping.toDevice(p.signedWord(3), p.signedWord(2));
    const RealPoint scale = player.dc().mapping.scale();
    const bool turned = (scale.x < 0) != (scale.y < 0);
    std::vector<RealPoint> curve = turned ? ellipseArc(*box, end, start) : ellipseArc(*box, start, end);
    if (turned) std::reverse(curve.begin(), curve.end());
    if (function == kArc) {
        polyline(player, rounded(curve));
        return;
    }
    if (function == kPie) curve.push_back({(box->left + box->right) / 2, (box->top + box->bottom) / 2});
    polygon(player, rounded(curve));
}

void setPixel(Player& player, const Params& p) {
    const PixelPoint at = player.toPixel(p.signedWord(3), p.signedWord(2));
    RowSpans dot(at.y, at.y);
    dot.add(at.y, {at.x, at.x});
    player.target().fill(dot,
                         ShapeStyle::filling(Brush::solid(player.colourOf(p.dword(0))), 13, player.clip()));
}

void floodFill(Player& player, const Params& p, bool extended) {
    const std::size_t at = extended ? 1 : 0;
    const std::optional<Brush> brush = player.selectedBrush();
    if (!brush) return;
    const PixelPoint seed = player.toPixel(p.signedWord(at + 3), p.signedWord(at + 2));
    const bool toBorder = !extended || p.word(0) == 0;
    const RowSpans area =
        floodArea(player.target(), seed.x, seed.y, player.colourOf(p.dword(at)), toBorder, player.clip());
    player.target().fill(area, ShapeStyle::filling(*brush, player.dc().drawMode));
}

constexpr RecordRow kShapeRecords[] = {
    {kLineTo, 2, lineTo},
    {kPolyline, 1,
     [](Player& player, const Params& p) { polyline(player, pointsAt(player, p, 1, p.word(0))); }},
    {kPolygon, 1,
     [](Player& player, const Params& p) { polygon(player, pointsAt(player, p, 1, p.word(0))); }},
    {kPolyPolygon, 1, polyPolygon},
    {kRectangle, 4, rectangle},
    {kRoundRect, 6, roundRect},
    {kEllipse, 4, ellipse},
    {kArc, 8, [](Player& player, const Params& p) { arcShape(player, p, kArc); }},
    {kPie, 8, [](Player& player, const Params& p) { arcShape(player, p, kPie); }},
    {kChord, 8, [](Player& player, const Params& p) { arcShape(player, p, kChord); }},
    {kSetPixel, 4, setPixel},
    {kFloodFill, 4, [](Player& player, const Params& p) { floodFill(player, p, false); }},
    {kExtFloodFill, 5, [](Player& player, const Params& p) { floodFill(player, p, true); }},
};

}  // namespace

std::span<const RecordRow> shapeRecords() { return kShapeRecords; }

}  // namespace lumbra::metafile::records
