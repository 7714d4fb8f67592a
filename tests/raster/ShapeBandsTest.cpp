// Shapes of many spans are gathered and painted a band of rows at a time: each band must give exactly the
// rows of the whole shape that it holds, so that the pixels are those of the shape painted at once.
#include "raster/ShapeBands.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/PolygonFill.h"
#include "raster/SpanPainter.h"
#include "raster/Surface.h"
#include "raster/ThinLine.h"

namespace lumbra {
namespace {

std::vector<RowSpan> rowsOf(const RowSpans& spans, std::int64_t first, std::int64_t last) {
    std::vector<RowSpan> kept;
    for (const RowSpan& part : spans.spans())
        if (part.y >= first && part.y <= last) kept.push_back(part);
    return kept;
}

bool same(const std::vector<RowSpan>& a, const std::vector<RowSpan>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].y != b[i].y || a[i].span.left != b[i].span.left || a[i].span.right != b[i].span.right)
            return false;
    return true;
}

// Lines in all eight octants, 2:1 slopes (a tie every other step), steep and flat ones, ending beside the
// surface; the windows cut them at every kind of row.
TEST(ShapeBands, AThinLineGatheredOnSomeRowsGivesTheWholeLinesPixelsOnThem) {
    Surface surface(40, 30);
    const std::vector<std::pair<PixelPoint, PixelPoint>> lines = {
        {{2, 3}, {37, 26}},    {{37, 26}, {2, 3}},  {{5, 2}, {25, 12}},  {{25, 12}, {5, 2}},
        {{5, 28}, {25, 18}},   {{10, 1}, {15, 29}}, {{15, 29}, {10, 1}}, {{30, 0}, {20, 20}},
        {{-10, -7}, {50, 36}}, {{0, 5}, {39, 5}},   {{7, 0}, {7, 29}}};
    const std::vector<std::pair<std::int64_t, std::int64_t>> windows = {
        {0, 0}, {3, 3}, {4, 9}, {10, 17}, {18, 29}};
    for (const auto& [from, to] : lines) {
        RowSpans whole(0, 29);
        SpanPainter all(surface, whole);
        paintThinLine(all, from, to);
        whole.normalise();
        for (const auto& [first, last] : windows) {
            RowSpans part(first, last);
            SpanPainter some(surface, part);
            paintThinLine(some, from, to);
            part.normalise();
            EXPECT_TRUE(same(part.spans(), rowsOf(whole, first, last)))
                << from.x << "," << from.y << " to " << to.x << "," << to.y << ", rows " << first << ".."
                << last;
        }
    }
}

TEST(ShapeBands, APolygonScannedABandAtATimeGivesTheSpansOfOneScan) {
    const std::vector<RealPoint> star = {{20, 2}, {31, 27}, {5, 11}, {35, 11}, {9, 27}};
    const std::vector<RealPoint> zigzag = {{2, 25}, {12, 3}, {20, 26}, {28, 4}, {37, 24}, {3, 14}};
    for (const auto* points : {&star, &zigzag}) {
        for (const FillRule rule : {FillRule::Alternate, FillRule::Winding}) {
            const int count = int(points->size());
            RowSpans whole(0, 29);
            addPolygonInterior(whole, *points, std::span(&count, 1), rule);
            for (const std::int64_t bandRows : {1, 3, 7}) {
                PolygonScan scan(*points, std::span(&count, 1), rule);
                for (std::int64_t first = 0; first < 30; first += bandRows) {
                    RowSpans band(first, std::min<std::int64_t>(first + bandRows - 1, 29));
                    scan.addRows(band);
                    EXPECT_TRUE(same(band.spans(), rowsOf(whole, band.firstRow(), band.lastRow())))
                        << "band of " << bandRows << " from row " << first;
                }
            }
        }
    }
}

TEST(ShapeBands, BandsCoverTheRowsOnceEachAboutSixtyFiveThousandSpansApart) {
    std::vector<std::pair<std::int64_t, std::int64_t>> bands;
    paintInBands(10, 1009, 300000, [&](std::int64_t first, std::int64_t last) {
        bands.push_back({first, last});
        return PixelRect{};
    });
    // 300000 spans make 4 bands (300000 / 65536, rounded down) of 250 rows.
    ASSERT_EQ(bands.size(), 4u);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].first, 10 + 250 * std::int64_t(i));
        EXPECT_EQ(bands[i].second, 259 + 250 * std::int64_t(i));
    }
}

// A zigzag of 2000 points over 300 rows reaches 600000 rows of segments: it is painted in nine bands, and
// inverting it must change exactly the pixels that it covers, once each, across the bands' borders.
TEST(ShapeBands, AShapePaintedInBandsCombinesEachPixelItCoversOnce) {
    std::vector<PixelPoint> points;
    for (int i = 0; i < 2000; ++i) points.push_back({i * 3 / 10, i % 2 ? 299 : 0});
    const int count = int(points.size());
    for (const ShapePen pen : {ShapePen{0xFFFFFF, 1, PenDash::Dot, 0xFFFFFF},
                               ShapePen{0xFFFFFF, 3, PenDash::Solid, std::nullopt}}) {
        Surface footprint(600, 300, 0);
        footprint.polygons(points, std::span(&count, 1), FillRule::Alternate,
                           ShapeStyle{pen, Brush::solid(0xFFFFFF), 13, nullptr});
        Surface inverted(600, 300, 0);
        inverted.polygons(points, std::span(&count, 1), FillRule::Alternate,
                          ShapeStyle{pen, Brush::solid(0xFFFFFF), 6, nullptr});
        int differing = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 600; ++x)
                differing += (footprint.pixel(x, y) & 0xFFFFFF) != (inverted.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(differing, 0) << "pen width " << pen.width;
        // Each of the 2000 segments, the closing one included, reaches all 300 rows: 600000, nine bands.
        EXPECT_EQ(rowsReached(points, std::span(&count, 1), true, pen.width, 300), 600000u);
    }
}

}  // namespace
}  // namespace lumbra
