// The primitives that metafiles draw with: styled pens, brushes, clip regions, polygons in both fill
// rules, arcs and blits through the 256 ternary operations.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "SurfacePictures.h"
#include "raster/EllipsePath.h"
#include "raster/Surface.h"

namespace lumbra {
namespace {

// Passing {} for the pen or the brush draws the shape without that part. The style holds a pointer
// to the clip region and not a copy, so the region has to live until the drawing is done.
ShapeStyle styleOf(std::optional<ShapePen> pen, std::optional<Brush> brush, int mode,
                   const ClipRegion* clip = nullptr) {
    return ShapeStyle{pen, brush, mode, clip};
}

ShapePen pen(std::uint32_t colour, int width, PenDash dash = PenDash::Solid,
             std::optional<std::uint32_t> gaps = std::nullopt) {
    return ShapePen{colour, width, dash, gaps};
}

// A star whose middle the alternate rule leaves out and the winding rule fills.
const std::vector<PixelPoint> kStar = {{20, 2}, {31, 27}, {5, 11}, {35, 11}, {9, 27}};
// The last segment runs back to the left across the first three, so a drawing that went segment by
// segment without care would hit the crossing pixels twice.
const std::vector<PixelPoint> kZigzag = {{2, 25}, {12, 3}, {20, 26}, {28, 4}, {37, 24}, {3, 14}};

// A shape drawn with every part of a style in one colour (mode 13) or in any colours (mode 6).
using Draw = std::function<PixelRect(Surface&, std::uint32_t colour, int mode)>;

struct StyledShape {
    const char* name;
    Draw draw;
};

// A shape that needs a second colour flips some bits of c, so the two differ whatever colour is
// passed in. The mode goes straight to the drawing call, which lets one entry serve both the
// inverting and the covering picture.
std::vector<StyledShape> styledShapes() {
    return {
        {"thin zigzag crossing itself",
         [](Surface& s, std::uint32_t c, int m) { return s.polyline(kZigzag, styleOf(pen(c, 1), {}, m)); }},
        {"wide zigzag, joins and crossings",
         [](Surface& s, std::uint32_t c, int m) { return s.polyline(kZigzag, styleOf(pen(c, 7), {}, m)); }},
        {"dashed zigzag with opaque gaps",
         [](Surface& s, std::uint32_t c, int m) {
             return s.polyline(kZigzag, styleOf(pen(c, 1, PenDash::DashDot, c ^ 0x0F0F0F), {}, m));
         }},
        {"star, alternate, thin pen and brush",
         [](Surface& s, std::uint32_t c, int m) {
             // The points of all polygons come in one list and the counts split it up. Here the
             // list of counts is the single number n, viewed in place, so n has to be a variable
             // that outlives the call.
             const int n = 5;
             return s.polygons(kStar, std::span(&n, 1), FillRule::Alternate,
                               styleOf(pen(c, 1), Brush::solid(c ^ 0x00FF00), m));
         }},
        {"star, winding, wide pen and hatch",
         [](Surface& s, std::uint32_t c, int m) {
             const int n = 5;
             return s.polygons(kStar, std::span(&n, 1), FillRule::Winding,
                               styleOf(pen(c, 5), Brush::hatched(Hatch::DiagonalCross, c, c ^ 0xFF), m));
         }},
        {"two overlapping squares, winding, no pen",
         [](Surface& s, std::uint32_t c, int m) {
             // Both squares run the same way round, so where they overlap (x from 10 to 20, y from
             // 8 to 20) the winding number is 2. That part is filled under this rule, and still
             // has to be combined once only.
             const std::vector<PixelPoint> points = {{2, 2},  {20, 2}, {20, 20}, {2, 20},
                                                     {10, 8}, {30, 8}, {30, 28}, {10, 28}};
             const int counts[] = {4, 4};
             return s.polygons(points, counts, FillRule::Winding, styleOf({}, Brush::solid(c), m));
         }},
        {"ellipse, wide pen and brush",
         [](Surface& s, std::uint32_t c, int m) {
             return s.ellipse({3, 4}, {36, 25}, styleOf(pen(c, 3), Brush::solid(c ^ 0x123456), m));
         }},
        {"ellipse without pen",
         [](Surface& s, std::uint32_t c, int m) {
             // The right corner comes first, 30 before 5, so the drawing can't count on its first
             // corner being the left one.
             return s.ellipse({30, 2}, {5, 27}, styleOf({}, Brush::solid(c), m));
         }},
        {"pie from an arc",
         [](Surface& s, std::uint32_t c, int m) {
             // The arc's points are rounded to whole pixels, then the point near the middle of the
             // box is added. The polygon closes itself, which gives the two straight sides of the
             // pie.
             std::vector<PixelPoint> points;
             for (const RealPoint& p : ellipseArc({4, 3, 35, 26}, {35, 14}, {4, 3}))
                 points.push_back({std::int64_t(std::nearbyint(p.x)), std::int64_t(std::nearbyint(p.y))});
             points.push_back({20, 14});
             const int n = int(points.size());
             return s.polygons(points, std::span(&n, 1), FillRule::Alternate,
                               styleOf(pen(c, 2), Brush::solid(c ^ 0x111111), m));
         }},
    };
}

// Drawing once in mode 6 on black inverts exactly the pixels that mode 13 covers: a pixel hit twice would
// be black again and missing.
TEST(SurfaceStyledTest, EveryStyledShapeCombinesEachPixelItCoversExactlyOnce) {
    for (const StyledShape& shape : styledShapes()) {
        SCOPED_TRACE(shape.name);
        Surface inverted(40, 30);
        // Mode 6 inverts what is there and takes nothing from the pen or brush, so this colour
        // must not show in the result.
        const PixelRect invertedRect = shape.draw(inverted, 0x123456u, 6);
        Surface covered(40, 30);
        const PixelRect coveredRect = shape.draw(covered, kInk, 13);
        // Mode 13 replaces the pixel, so painting one twice still leaves it painted. That makes
        // this picture a fair record of the coverage to hold the inverted one against.
        const PixelSet footprint = inked(covered);
        // With an empty footprint the loop below would check no pixel, so a shape that draws
        // nothing has to fail here.
        ASSERT_FALSE(footprint.empty());
        EXPECT_EQ(inked(inverted), footprint);
        for (const auto& [x, y] : footprint) ASSERT_EQ(inverted.pixel(x, y), kInk) << "at " << x << ", " << y;
        // The returned rectangle has to fit the painted pixels exactly in both modes: one that is
        // merely large enough fails too.
        EXPECT_EQ(invertedRect, boundingRect(footprint));
        EXPECT_EQ(coveredRect, boundingRect(footprint));
    }
}

// A wide pen's chain covers what its segments drawn one by one as lines cover, no more: chains along a
// curve (points a pixel apart, strokes overlapping on every row), across the surface's edges, and
// passing beside it.
TEST(SurfaceStyledTest, AWidePensChainCoversTheUnionOfItsSegmentsAsLines) {
    // The upper half of an ellipse about (30, 42), walked from x = 90 to x = -30. Both ends lie
    // off the 40 by 30 surface and only the top of the curve crosses it.
    std::vector<PixelPoint> curve;
    for (const RealPoint& p : ellipseArc({-30, 4, 90, 80}, {90, 40}, {-30, 40}))
        curve.push_back({std::int64_t(std::nearbyint(p.x)), std::int64_t(std::nearbyint(p.y))});
    struct Chain {
        const char* name;
        std::vector<PixelPoint> points;
    };
    // The last two chains hold the extreme joins: at (6, 3) the direction does not change at all,
    // and at (30, 8) it turns by 180 degrees.
    const Chain chains[] = {
        {"zigzag", kZigzag},
        {"arc larger than the surface", curve},
        {"over the left and top edges", {{-6, 20}, {12, -5}, {30, 12}, {-8, 3}}},
        {"beside the surface on the right", {{60, -10}, {52, 10}, {64, 40}}},
        {"straight on in steps, then turning", {{2, 3}, {6, 3}, {11, 3}, {15, 7}, {19, 11}, {19, 20}}},
        {"straight back over itself", {{4, 8}, {30, 8}, {12, 8}, {12, 26}, {12, 2}}},
    };
    for (const Chain& chain : chains) {
        // At width 16 the stroke is wider than the steps of the straight chain are long (4 to 6
        // pixels), so it overlaps segments that are not neighbours.
        for (const int width : {2, 5, 16}) {
            SCOPED_TRACE(std::string(chain.name) + ", width " + std::to_string(width));
            Surface asChain(40, 30);
            asChain.polyline(chain.points, styleOf(pen(kInk, width), {}, 13));
            Surface asLines(40, 30);
            // Written as i + 1 < size and not i < size - 1, which would wrap round to a huge
            // number for an empty chain.
            for (std::size_t i = 0; i + 1 < chain.points.size(); ++i) {
                const PixelPoint from = chain.points[i], to = chain.points[i + 1];
                // One colour in mode 13 makes overlaps between the lines harmless, so their union
                // is just what is left on the surface. A join in the chain may therefore not stick
                // out past the ends of the two lines that meet there.
                asLines.line(float(from.x), float(from.y), float(to.x), float(to.y),
                             ShapeStyle::solidPen(kInk, width, 13));
            }
            EXPECT_EQ(picture(asChain), picture(asLines));
        }
    }
}

TEST(SurfaceStyledTest, TheFillRulesDecideTheMiddleOfAStar) {
    struct Case {
        FillRule rule;
        bool middleFilled;
    };
    // To the right of (20, 15) lie two edges, near x = 26 and x = 28, and both run downwards. Two
    // crossings are even, so the alternate rule leaves the point out; the winding number is 2 and
    // not 0, so the winding rule fills it.
    for (const Case& c : {Case{FillRule::Alternate, false}, Case{FillRule::Winding, true}}) {
        Surface surface(40, 30);
        const int n = 5;
        surface.polygons(kStar, std::span(&n, 1), c.rule, styleOf({}, Brush::solid(kInk), 13));
        EXPECT_EQ(surface.pixel(20, 15) != 0, c.middleFilled);
        EXPECT_NE(surface.pixel(20, 6), 0u) << "a point of the star is inside either way";
    }
}

// Edges that polygons share give their pixels to one of them only: the one below and to the right.
TEST(SurfaceStyledTest, APolygonCoversItsLeftAndTopEdgesOnly) {
    Surface surface(8, 7);
    // The box spans 5 - 1 = 4 columns and 4 - 1 = 3 rows: columns 1 to 4 and rows 1 to 3 are
    // filled, while column 5 and row 4 stay empty.
    const std::vector<PixelPoint> box = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    const int n = 4;
    surface.polygons(box, std::span(&n, 1), FillRule::Alternate, styleOf({}, Brush::solid(kInk), 13));
    EXPECT_EQ(picture(surface),
              rows({"........", ".####...", ".####...", ".####...", "........", "........", "........"}));
}

TEST(SurfaceStyledTest, AHatchPaintsItsLinesAndLeavesOrFillsTheCellsBetween) {
    struct Case {
        Hatch hatch;
        std::optional<std::uint32_t> background;
        std::vector<const char*> rows;
    };
    // The lines lie on row 4, on column 4, where x = y and where x + y = 7. Without a background
    // the cells between keep the surface's black; with one they take its colour, shown as o.
    const std::vector<Case> cases = {
        {Hatch::Horizontal,
         std::nullopt,
         {"........", "........", "........", "........", "########", "........"}},
        {Hatch::Vertical,
         std::nullopt,
         {"....#...", "....#...", "....#...", "....#...", "....#...", "....#..."}},
        {Hatch::Cross, kFillColour, {"oooo#ooo", "oooo#ooo", "oooo#ooo", "oooo#ooo", "########", "oooo#ooo"}},
        {Hatch::ForwardDiagonal,
         std::nullopt,
         {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#.."}},
        {Hatch::BackwardDiagonal,
         std::nullopt,
         {".......#", "......#.", ".....#..", "....#...", "...#....", "..#....."}},
    };
    for (const Case& c : cases) {
        Surface surface(8, 6);
        surface.fill(ClipRegion({0, 0, 8, 6}),
                     ShapeStyle::filling(Brush::hatched(c.hatch, kInk, c.background)));
        // The rows are picked by index without a check, so each case has to list at least six of
        // them.
        EXPECT_EQ(picture(surface), rows({c.rows[0], c.rows[1], c.rows[2], c.rows[3], c.rows[4], c.rows[5]}));
    }
}

TEST(SurfaceStyledTest, AClipRegionLimitsEveryPrimitive) {
    // Right and bottom are not part of a rectangle: this one holds columns 2 to 8 and rows 1 to 5,
    // and the hole takes out columns 4 and 5 of rows 2 and 3.
    ClipRegion clip({2, 1, 9, 6});
    clip.exclude({4, 2, 6, 4});
    Surface surface(10, 7);
    surface.fill(ClipRegion({0, 0, 10, 7}), ShapeStyle::filling(Brush::solid(kInk), 13, &clip));
    EXPECT_EQ(picture(surface), rows({"..........", "..#######.", "..##..###.", "..##..###.", "..#######.",
                                      "..#######.", ".........."}));
    Surface lined(10, 7);
    // Row 3 passes through the hole, so the line has to break off and start again inside the clip
    // region, not just be cut at its ends.
    const std::vector<PixelPoint> across = {{0, 3}, {10, 3}};
    lined.polyline(across, styleOf(pen(kInk, 1), {}, 13, &clip));
    EXPECT_EQ(picture(lined, 0, 3, 10, 1), "..##..###.");
}

// Bit i of a ternary code is the result where P, S and D are the bits of i, pattern highest.
std::uint32_t byTheCode(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    for (int bit = 0; bit < 24; ++bit) {
        // The index is 4P + 2S + D. Code 0xCC has bits 2, 3, 6 and 7 set, the ones where S is 1,
        // so it copies the source: P = 0, S = 1, D = 0 gives index 2 and the result 1.
        const unsigned index = (p >> bit & 1) << 2 | (s >> bit & 1) << 1 | (d >> bit & 1);
        result |= std::uint32_t(code >> index & 1) << bit;
    }
    return result;
}

TEST(SurfaceStyledTest, EachOfThe256TernaryOperationsIsItsCode) {
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937 random(256);
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code) {
        const TernaryOp op(static_cast<std::uint8_t>(code));
        for (int trial = 0; trial < 20; ++trial) {
            // Only d gets a random top byte, to show that the operation leaves those eight bits of
            // the destination as they were.
            const std::uint32_t p = random() & 0xFFFFFF, s = random() & 0xFFFFFF, d = random();
            // With P and S known, each result bit is one of four functions of D, chosen by keep
            // and flip: 0 and 0 give 0, 0 and 1 give 1, 1 and 0 give D, 1 and 1 give not D.
            const RasterOp reduced = op.reduce(p, s);
            ASSERT_EQ((d & reduced.keep) ^ reduced.flip,
                      (d & 0xFF000000u) | byTheCode(std::uint8_t(code), p, s, d))
                << "code " << code;
        }
    }
}

// The binary modes are the ternary operations that ignore the source.
TEST(SurfaceStyledTest, TheSixteenDrawModesAreTernaryOperationsWithoutSource) {
    for (int mode = 1; mode <= 16; ++mode) {
        std::uint8_t code = 0;
        // Builds the mode's code by trying it on every index. Bit 1 of the index, the source, is
        // never looked at, so bits that differ only there come out equal. Mode 6, not D, sets bits
        // 0, 2, 4 and 6: 0x55.
        for (unsigned index = 0; index < 8; ++index) {
            const RasterOp op = *RasterOp::forMode(mode, index & 4 ? 0xFFFFFF : 0);
            const std::uint32_t d = index & 1 ? 0xFFFFFF : 0;
            // The inputs are all ones or all zeros, so the lowest bit of the result speaks for the
            // other 23.
            if (((d & op.keep) ^ op.flip) & 1) code |= std::uint8_t(1 << index);
        }
        const TernaryOp op(code);
        EXPECT_FALSE(op.usesSource()) << "mode " << mode;
        const RasterOp forMode = *RasterOp::forMode(mode, 0x5A3C96), reduced = op.reduce(0x5A3C96, 0x123456);
        EXPECT_EQ(reduced.keep, forMode.keep) << "mode " << mode;
        EXPECT_EQ(reduced.flip, forMode.flip) << "mode " << mode;
    }
}

TEST(SurfaceStyledTest, ABlitStretchesAndMirrorsItsSource) {
    Surface source(2, 2);
    source.setPixel(0, 0, 0xFF000001u);
    source.setPixel(1, 0, 0xFF000002u);
    source.setPixel(0, 1, 0xFF000003u);
    source.setPixel(1, 1, 0xFF000004u);
    struct Case {
        const char* name;
        BlitTarget target;
        std::vector<std::uint32_t> rows;
    };
    // A negative width or height runs back from the given corner: x = 2 with width -2 covers
    // columns 1 and 0, so the source's first column lands on column 1 and the row reads 2, 1.
    const std::vector<Case> cases = {
        {"stretched twice", {0, 0, 4, 4}, {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}},
        {"mirrored sideways", {2, 0, -2, 2}, {2, 1, 0, 0, 4, 3, 0, 0}},
        {"turned over", {0, 2, 2, -2}, {3, 4, 0, 0, 1, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface target(4, int(c.rows.size() / 4));
        target.blit(c.target, {&source, 0, 0, 2, 2}, TernaryOp(0xCC), nullptr, nullptr);
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(colourBits(target.pixel(int(i % 4), int(i / 4))), c.rows[i]) << "pixel " << i;
    }
}

TEST(SurfaceStyledTest, ABlitLeavesThePixelsItsSourceDoesNotReach) {
    Surface source(2, 2, 0xFFFFFFFFu);
    Surface target(4, 1);
    // Target columns 0 to 3 read source columns -1 to 2, of which only 0 and 1 exist. Code 0x66 is
    // S xor D, so the white source turns the two middle pixels from black to ink.
    target.blit({0, 0, 4, 1}, {&source, -1, 0, 4, 1}, TernaryOp(0x66), nullptr, nullptr);
    EXPECT_EQ(picture(target), ".##.");
}

// Counterclockwise as seen on the surface, from three o'clock to twelve: the upper right quarter.
TEST(SurfaceStyledTest, AnArcRunsCounterclockwiseFromItsStartToItsEnd) {
    const std::vector<RealPoint> arc = ellipseArc({0, 0, 40, 20}, {40, 10}, {20, 0});
    ASSERT_GE(arc.size(), 2u);
    EXPECT_NEAR(arc.front().x, 40, 1e-9);
    EXPECT_NEAR(arc.back().y, 0, 1e-9);
    // An arc going the other way round would pass through the other three quarters and break one
    // of these limits. The small margin allows for rounding in the arc's points.
    for (const RealPoint& p : arc) {
        EXPECT_GE(p.x, 20 - 1e-9);
        EXPECT_LE(p.y, 10 + 1e-9);
    }
}

}  // namespace
}  // namespace lumbra
