// Every primitive draws in one ShapeStyle: the canvas's line, box, circle and dot take a brush, a dashed
// pen and a clip region as the metafile's shapes do, and the rectangle of a polygon through four corners.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SurfacePictures.h"
#include "raster/Surface.h"

namespace lumbra {
namespace {

ShapeStyle thinPen() { return ShapeStyle::solidPen(kInk); }
ShapeStyle brushOnly() { return ShapeStyle::filling(Brush::solid(kFillColour)); }

ShapeStyle dashedPen(PenDash dash, std::optional<std::uint32_t> gaps) {
    ShapeStyle style = thinPen();
    style.pen->dash = dash;
    style.pen->gapColour = gaps;
    return style;
}

struct PictureCase {
    const char* name;
    std::function<PixelRect(Surface&)> draw;
    std::string expected;
};

// Worked from the rules: the outline of a polygon goes round its corners, each segment without its end;
// its inside is left to right - 1 by top to bottom - 1, less the outline. The canvas's box spans both
// corners, and without a pen its brush covers all of it.
TEST(EveryPrimitiveStyleTest, ShapesTakeTheStylesPenBrushOrBoth) {
    const std::vector<PictureCase> cases = {
        {"rectangle, thin pen and brush",
         [](Surface& s) {
             return s.rectangle({1, 1}, {5, 4}, thinPen().withFill(kFillColour));
         },
         rows({".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."})},
        {"rectangle, thin pen alone",
         [](Surface& s) {
             return s.rectangle({1, 1}, {5, 4}, thinPen());
         },
         rows({".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."})},
        {"rectangle, brush without a pen leaves out the last column and row",
         [](Surface& s) {
             return s.rectangle({1, 1}, {5, 4}, brushOnly());
         },
         rows({".......", ".oooo..", ".oooo..", ".oooo..", ".......", "......."})},
        {"rectangle one column wide, the segments there and back",
         [](Surface& s) {
             return s.rectangle({3, 1}, {3, 4}, thinPen().withFill(kFillColour));
         },
         rows({".......", "...#...", "...#...", "...#...", "...#...", "......."})},
        {"box, brush without a pen spans both corners",
         [](Surface& s) { return s.box(5, 4, 1, 1, brushOnly()); },
         rows({".......", ".ooooo.", ".ooooo.", ".ooooo.", ".ooooo.", "......."})},
        {"circle, brush without a pen covers ring and inside",
         [](Surface& s) { return s.circle(3, 3, 1, brushOnly()); },
         rows({".......", ".......", "...o...", "..ooo..", "...o...", "......."})},
        {"dot, the brush unused", [](Surface& s) { return s.point(3, 3, thinPen().withFill(kFillColour)); },
         rows({".......", ".......", ".......", "...#...", ".......", "......."})},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(7, 6);
        const PixelRect touched = c.draw(surface);
        expectDrawing(surface, touched, c.expected);
    }
}

// A dotted pen is 3 on, 3 off along the major axis from the segment's start; its gaps take the gap
// colour when there is one. The end pixel is not drawn.
TEST(EveryPrimitiveStyleTest, ALineWithADashedPenDrawsItsDashesAndGaps) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> gaps;
        const char* expected;
    };
    for (const Case& c : {Case{"gaps left alone", std::nullopt, "###...###...##.."},
                          Case{"opaque gaps", kFillColour, "###ooo###ooo##.."}}) {
        SCOPED_TRACE(c.name);
        Surface surface(16, 1);
        surface.line(0, 0, 14, 0, dashedPen(PenDash::Dot, c.gaps));
        EXPECT_EQ(picture(surface), c.expected);
    }
    Surface upwards(1, 8);
    upwards.line(0, 7, 0, 0, dashedPen(PenDash::Dot, std::nullopt));
    EXPECT_EQ(picture(upwards), rows({".", "#", ".", ".", ".", "#", "#", "#"}));
}

// The clip region leaves out its hole (columns 4 and 5 of rows 2 and 3) and everything beyond columns
// 2 to 8 and rows 1 to 5.
TEST(EveryPrimitiveStyleTest, AClipRegionLimitsTheCanvasPrimitivesToo) {
    ClipRegion clip({2, 1, 9, 6});
    clip.exclude({4, 2, 6, 4});
    const auto clipped = [&clip](ShapeStyle style) {
        style.clip = &clip;
        return style;
    };
    const std::vector<PictureCase> cases = {
        {"line across", [&](Surface& s) { return s.line(0, 3, 10, 3, clipped(thinPen())); },
         rows({"..........", "..........", "..........", "..##..###.", "..........", "..........",
               ".........."})},
        {"filled box over everything",
         [&](Surface& s) { return s.box(0, 0, 9, 6, clipped(thinPen().filledWithPen())); },
         rows({"..........", "..#######.", "..##..###.", "..##..###.", "..#######.", "..#######.",
               ".........."})},
        {"box outline and inside",
         [&](Surface& s) { return s.box(3, 1, 7, 4, clipped(thinPen().withFill(kFillColour))); },
         rows({"..........", "...#####..", "...#..o#..", "...#..o#..", "...#####..", "..........",
               ".........."})},
        {"dot of width 3 beside the hole",
         [&](Surface& s) { return s.point(3, 2, clipped(ShapeStyle::solidPen(kInk, 3))); },
         rows({"..........", "...#......", "..##......", "...#......", "..........", "..........",
               ".........."})},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(10, 7);
        const PixelRect touched = c.draw(surface);
        expectDrawing(surface, touched, c.expected);
    }
}

// A box's inside takes a patterned brush as the metafile's shapes do: the hatch's cells follow the
// surface's grid, not the box's corner.
TEST(EveryPrimitiveStyleTest, ABoxsInsideTakesAPatternedBrush) {
    Surface surface(8, 7);
    ShapeStyle style = thinPen();
    style.brush = Brush::hatched(Hatch::Vertical, kFillColour, std::nullopt);
    surface.box(1, 1, 6, 5, style);
    EXPECT_EQ(picture(surface),
              rows({"........", ".######.", ".#..o.#.", ".#..o.#.", ".#..o.#.", ".######.", "........"}));
}

}  // namespace
}  // namespace lumbra
