/*
 * Drives the surface with sizes and coordinates at the limits of int and float, and checks that it
 * draws exactly the visible part of a shape or nothing. Empty surfaces, NaN and infinity must give
 * an empty touched rectangle, while huge finite values must still be clipped correctly. Far shapes
 * are compared with small hand-written pictures, slanted wide lines with the same line drawn whole
 * on a larger surface. One very large circle is placed so that its left edge falls on a known
 * column.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "SurfacePictures.h"
#include "raster/Surface.h"

namespace lumbra {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Finite, and so is 2 * kFar, but far beyond int, and its square overflows a float. Neighbouring
// floats here are about 7.6e22 apart, so adding a pen's width to it changes nothing.
constexpr float kFar = 1e30f;

// Mode 13 stores the pen colour whatever was there before, so each drawn pixel reads as '#' in a
// picture.
ShapeStyle pen(int width = 1) { return ShapeStyle::solidPen(kInk, width, 13); }

TEST(SurfaceRobustnessTest, ASizeOfZeroOrLessGivesAnEmptySurfaceThatDrawsNothing) {
    // One bad dimension must bring both down to 0: {5, 0} reports width 0, not 5. INT_MIN is
    // included because negating it overflows an int.
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-3, 4}, {4, INT_MIN}}) {
        Surface surface(width, height, 0xFF00FF00u);
        EXPECT_TRUE(surface.isEmpty());
        EXPECT_EQ(surface.width(), 0);
        EXPECT_EQ(surface.height(), 0);
        // The shapes straddle the origin, so they would reach pixel (0, 0) if the surface wrongly
        // had one.
        EXPECT_TRUE(surface.line(-5, -5, 5, 5, pen(3)).isEmpty());
        EXPECT_TRUE(surface.box(-5, -5, 5, 5, pen().withFill(kFillColour)).isEmpty());
        EXPECT_TRUE(surface.box(-5, -5, 5, 5, pen().filledWithPen()).isEmpty());
        EXPECT_TRUE(surface.circle(0, 0, 9, pen(2).withFill(kFillColour)).isEmpty());
        EXPECT_TRUE(surface.point(0, 0, pen(4)).isEmpty());
    }
}

TEST(SurfaceRobustnessTest, ASurfaceTooLargeToHoldThrowsBadAlloc) {
    // The pixel count is close to 2^62, far past int. The type matters too: std::length_error,
    // which a standard container throws for a count above its maximum, is not a std::bad_alloc and
    // would fail the test.
    EXPECT_THROW(Surface(INT_MAX, INT_MAX), std::bad_alloc);
}

TEST(SurfaceRobustnessTest, NaNOrInfiniteCoordinatesDrawNothing) {
    for (const float bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(testing::Message() << bad);
        Surface surface(20, 20);
        // Spoils one coordinate at a time, so a check that covers just some of the four is caught.
        // With i = 2 the line runs from (2, 3) to (bad, 12).
        for (int i = 0; i < 4; ++i) {
            float c[4] = {2, 3, 15, 12};
            c[i] = bad;
            EXPECT_TRUE(surface.line(c[0], c[1], c[2], c[3], pen()).isEmpty());
            EXPECT_TRUE(surface.line(c[0], c[1], c[2], c[3], pen(5)).isEmpty());
            EXPECT_TRUE(surface.box(c[0], c[1], c[2], c[3], pen(2).withFill(kFillColour)).isEmpty());
            EXPECT_TRUE(surface.box(c[0], c[1], c[2], c[3], pen().filledWithPen()).isEmpty());
        }
        EXPECT_TRUE(surface.circle(bad, 10, 5, pen().withFill(kFillColour)).isEmpty());
        EXPECT_TRUE(surface.circle(10, bad, 5, pen().withFill(kFillColour)).isEmpty());
        // An infinite radius draws nothing, unlike the huge finite radius in kFarCases, which
        // fills the surface. -kInf counts as infinite too, although a finite negative radius is
        // drawn by its size.
        EXPECT_TRUE(surface.circle(10, 10, bad, pen(3).withFill(kFillColour)).isEmpty());
        EXPECT_TRUE(surface.point(bad, 10, pen(3)).isEmpty());
        EXPECT_TRUE(surface.point(10, bad, pen()).isEmpty());
        // The surface is shared by all the calls for this value, so a stray pixel from any of them
        // shows up here.
        EXPECT_TRUE(inked(surface).empty());
    }
}

// Far coordinates are clipped before any pixel is visited: each of these would take hours if the
// rasteriser walked the whole shape, and would go wrong if its arithmetic overflowed.
struct FarCase {
    const char* name;
    // Returns the rectangle that the primitive reports as touched, which is checked along with the
    // picture.
    std::function<PixelRect(Surface&)> draw;
    std::string expected;  // on an 8 x 6 surface
};

// The end of a thin line stays out even when its start is far away: from -kFar to x = 4 the row
// shows columns 0 to 3. Outlines beyond the surface leave either nothing or the fill alone. The
// widest pen reaches about 2^30 pixels from its centre, so a dot at (-100, -100) still covers all
// 48 pixels.
const std::vector<FarCase> kFarCases = {
    {"row from far left to far right", [](Surface& s) { return s.line(-kFar, 2, kFar, 2, pen()); },
     rows({"........",  //
           "........",  //
           "########",  //
           "........",  //
           "........",  //
           "........"})},
    {"column from far below to far above", [](Surface& s) { return s.line(5, kFar, 5, -kFar, pen()); },
     rows({".....#..",  //
           ".....#..",  //
           ".....#..",  //
           ".....#..",  //
           ".....#..",  //
           ".....#.."})},
    {"diagonal through the surface", [](Surface& s) { return s.line(-kFar, -kFar, kFar, kFar, pen()); },
     rows({"#.......",  //
           ".#......",  //
           "..#.....",  //
           "...#....",  //
           "....#...",  //
           ".....#.."})},
    {"wide row from far away", [](Surface& s) { return s.line(kFar, 3, -kFar, 3, pen(3)); },
     rows({"........",  //
           "........",  //
           "########",  //
           "########",  //
           "########",  //
           "........"})},
    {"segment from far away ending inside", [](Surface& s) { return s.line(-kFar, 1, 4, 1, pen()); },
     rows({"........",  //
           "####....",  //
           "........",  //
           "........",  //
           "........",  //
           "........"})},
    {"segment far away", [](Surface& s) { return s.line(kFar, kFar, kFar, 2 * kFar, pen(9)); },
     rows({"........",  //
           "........",  //
           "........",  //
           "........",  //
           "........",  //
           "........"})},
    {"box round everything, no fill", [](Surface& s) { return s.box(-kFar, -kFar, kFar, kFar, pen(5)); },
     rows({"........",  //
           "........",  //
           "........",  //
           "........",  //
           "........",  //
           "........"})},
    {"box round everything, filled",
     [](Surface& s) { return s.box(kFar, kFar, -kFar, -kFar, pen().withFill(kFillColour)); },
     rows({"oooooooo",  //
           "oooooooo",  //
           "oooooooo",  //
           "oooooooo",  //
           "oooooooo",  //
           "oooooooo"})},
    {"box with a far corner", [](Surface& s) { return s.box(2, 1, kFar, kFar, pen()); },
     rows({"........",  //
           "..######",  //
           "..#.....",  //
           "..#.....",  //
           "..#.....",  //
           "..#....."})},
    {"filled box round everything",
     [](Surface& s) { return s.box(-kFar, kFar, kFar, -kFar, pen().filledWithPen()); },
     rows({"########",  //
           "########",  //
           "########",  //
           "########",  //
           "########",  //
           "########"})},
    {"huge circle round the surface",
     [](Surface& s) { return s.circle(4, 3, kFar, pen(3).withFill(kFillColour)); },
     rows({"oooooooo",  //
           "oooooooo",  //
           "oooooooo",  //
           "oooooooo",  //
           "oooooooo",  //
           "oooooooo"})},
    {"huge circle round the surface, no fill", [](Surface& s) { return s.circle(4, 3, kFar, pen()); },
     rows({"........",  //
           "........",  //
           "........",  //
           "........",  //
           "........",  //
           "........"})},
    {"circle far away", [](Surface& s) { return s.circle(-kFar, 3, 1e6f, pen().withFill(kFillColour)); },
     rows({"........",  //
           "........",  //
           "........",  //
           "........",  //
           "........",  //
           "........"})},
    {"dot far away", [](Surface& s) { return s.point(kFar, -kFar, pen(7)); },
     rows({"........",  //
           "........",  //
           "........",  //
           "........",  //
           "........",  //
           "........"})},
    {"the widest pen", [](Surface& s) { return s.point(-100, -100, pen(INT_MAX)); },
     rows({"########",  //
           "########",  //
           "########",  //
           "########",  //
           "########",  //
           "########"})},
};

TEST(SurfaceRobustnessTest, FarCoordinatesDrawOnlyWhatShowsOfTheShape) {
    for (const FarCase& c : kFarCases) {
        SCOPED_TRACE(c.name);
        Surface surface(8, 6);
        const PixelRect touched = c.draw(surface);
        // The reported rectangle must be clipped as well: the first case gives {0, 2, 8, 1}, not a
        // width near 2 * kFar. Where nothing shows, it must equal a default PixelRect.
        expectDrawing(surface, touched, c.expected);
    }
}

// A shape that leaves the surface shows exactly the pixels that it has where the surface is: drawn on a
// surface large enough to hold it whole, then cropped, it must look the same. Slanted wide segments leave
// through each edge, where a clip that used the wrong coordinate would cut the band short.
TEST(SurfaceRobustnessTest, ASlantedWideSegmentLeavingThroughAnyEdgeShowsWhatTheWholeOneHasThere) {
    struct Leaving {
        const char* edge;
        float x1, y1, x2, y2;
    };
    // The last case enters through the left edge near y = 15.5 and leaves through the right one
    // near y = 42, so both ends of the segment are clipped at once.
    const Leaving cases[] = {
        {"right", 10, 10, 200, 40}, {"right, rising", 10, 50, 180, 5},
        {"left", 50, 20, -120, 45}, {"bottom", 20, 10, 45, 190},
        {"top", 70, 50, 40, -150},  {"through two edges", -40, 5, 150, 55},
    };
    // The margin must hold every segment whole, or both drawings would be clipped. Shifted by 300,
    // the ends lie between 180 and 500 across and 150 and 490 down, well inside the 700 x 660
    // surface.
    constexpr int kWidth = 100, kHeight = 60, kMargin = 300;
    for (const Leaving& c : cases) {
        // Even and odd widths are both needed, since an even pen cannot be centred on a pixel.
        for (const int width : {2, 5, 8}) {
            SCOPED_TRACE(std::string(c.edge) + ", width " + std::to_string(width));
            Surface clipped(kWidth, kHeight);
            clipped.line(c.x1, c.y1, c.x2, c.y2, pen(width));
            Surface whole(kWidth + 2 * kMargin, kHeight + 2 * kMargin);
            // These coordinates are small whole numbers, so adding the margin is exact in a float
            // and the slope stays the same. A difference in the pictures therefore comes from the
            // clipping.
            whole.line(c.x1 + kMargin, c.y1 + kMargin, c.x2 + kMargin, c.y2 + kMargin, pen(width));
            EXPECT_EQ(picture(clipped), picture(whole, kMargin, kMargin, kWidth, kHeight));
        }
    }
}

// Radii beyond a billion pixels are rasterised in double precision; the edge must still be where it is.
TEST(SurfaceRobustnessTest, ACircleOfBillionsOfPixelsStillPassesThroughItsBox) {
    // Eight columns from 512 to 519 remain for the circle. Over six rows an arc this large bends
    // by far less than a pixel, so its edge is a straight column.
    Surface surface(520, 6);
    // Between 2^32 and 2^33 floats are 512 apart, so both values and their difference are exact.
    // The square of the radius, about 7.4e19, no longer fits in 64 bits.
    const float centre = 8589934592.f,
                radius = 8589934080.f;  // 2^33 and 2^33 - 512: its box starts at x = 512
    surface.circle(centre, 3, radius, pen().withFill(kFillColour));
    EXPECT_EQ(picture(surface, 508, 0, 12, 6), rows({"....#ooooooo",  //
                                                     "....#ooooooo",  //
                                                     "....#ooooooo",  //
                                                     "....#ooooooo",  //
                                                     "....#ooooooo",  //
                                                     "....#ooooooo"}));
    // The picture starts at column 508; this count of edge and fill also proves that nothing was
    // drawn further left.
    EXPECT_EQ(inked(surface).size(), 6u * 8u);
}

}  // namespace
}  // namespace lumbra
