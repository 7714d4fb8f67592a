/*
 * Checks the exact pixels of boxes, circles and dots, with thin and wide pens. Small shapes are
 * compared with hand-written pictures, in which fill and outline have different characters, and
 * with the rectangle each call reports. Larger ones are checked by relations: a separately
 * computed midpoint circle must equal the outline, a wide ring must contain the thin one, and
 * swapped corners or a negated radius must change nothing. Dots fix the shape of the pen itself,
 * which the wide outlines and the degenerate boxes then rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SurfacePictures.h"
#include "raster/Surface.h"

namespace lumbra {
namespace {

// Mode 13 replaces the destination, so overlapping strokes cannot alter the picture. Tests that
// need to notice a pixel drawn twice build their style with another mode.
ShapeStyle pen(int width = 1, int mode = 13) { return ShapeStyle::solidPen(kInk, width, mode); }

struct BoxCase {
    const char* name;
    // Two opposite corners, both part of the box, unlike the end of a line: 1 to 3 covers three
    // columns.
    float x1, y1, x2, y2;
    std::string expected;
};

// The one-pixel outline takes its share first and the fill gets what is left: 4 x 3 leaves 2 x 1
// pixels, and 2 x 2 leaves none. With equal x or y the box collapses to a single row or column
// that still includes both ends.
const std::vector<BoxCase> kSmallBoxes = {
    {"1 x 1", 1, 1, 1, 1,
     rows({"......",  //
           ".#....",  //
           "......",  //
           "......",  //
           "......",  //
           "......"})},
    {"2 x 2", 1, 1, 2, 2,
     rows({"......",  //
           ".##...",  //
           ".##...",  //
           "......",  //
           "......",  //
           "......"})},
    {"3 x 3", 1, 1, 3, 3,
     rows({"......",  //
           ".###..",  //
           ".#o#..",  //
           ".###..",  //
           "......",  //
           "......"})},
    {"4 x 4", 1, 1, 4, 4,
     rows({"......",  //
           ".####.",  //
           ".#oo#.",  //
           ".#oo#.",  //
           ".####.",  //
           "......"})},
    {"4 x 3", 1, 1, 4, 3,
     rows({"......",  //
           ".####.",  //
           ".#oo#.",  //
           ".####.",  //
           "......",  //
           "......"})},
    {"zero width", 2, 1, 2, 4,
     rows({"......",  //
           "..#...",  //
           "..#...",  //
           "..#...",  //
           "..#...",  //
           "......"})},
    {"zero height", 1, 3, 4, 3,
     rows({"......",  //
           "......",  //
           "......",  //
           ".####.",  //
           "......",  //
           "......"})},
};

TEST(SurfaceShapeTest, ABoxSpansBothCornersWithItsInsideTakingTheFillColour) {
    for (const BoxCase& c : kSmallBoxes) {
        SCOPED_TRACE(c.name);
        Surface surface(6, 6);
        const PixelRect touched = surface.box(c.x1, c.y1, c.x2, c.y2, pen().withFill(kFillColour));
        expectDrawing(surface, touched, c.expected);
    }
}

TEST(SurfaceShapeTest, ABoxIsTheSameFromEitherPairOfOppositeCorners) {
    // Width 2 is the telling one: that pen covers its own pixel and the one before it on each
    // axis, so an outline mirrored along with its corners would shift by a pixel.
    for (const int width : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        Surface reference(12, 10);
        const PixelRect touched = reference.box(3, 2, 8, 7, pen(width).withFill(kFillColour));
        for (const BoxCase& c : std::vector<BoxCase>{{"bottom right first", 8, 7, 3, 2, ""},
                                                     {"bottom left first", 3, 7, 8, 2, ""},
                                                     {"top right first", 8, 2, 3, 7, ""}}) {
            SCOPED_TRACE(c.name);
            Surface surface(12, 10);
            EXPECT_EQ(surface.box(c.x1, c.y1, c.x2, c.y2, pen(width).withFill(kFillColour)), touched);
            EXPECT_EQ(picture(surface), picture(reference));
        }
    }
}

TEST(SurfaceShapeTest, WithoutAFillColourTheInsideOfABoxIsLeftAlone) {
    // Starting from kFillColour instead of 0 makes the inside visible: were it cleared, it would
    // show '.' and not 'o'.
    Surface surface(6, 6, kFillColour);
    surface.box(1, 1, 4, 4, pen());
    EXPECT_EQ(picture(surface), rows({"oooooo",  //
                                      "o####o",  //
                                      "o#oo#o",  //
                                      "o#oo#o",  //
                                      "o####o",  //
                                      "oooooo"}));
}

TEST(SurfaceShapeTest, AWidePenIsCentredOnTheEdgesOfABoxAndRoundsItsOuterCorners) {
    Surface surface(14, 12);
    // The pen reaches one pixel to each side, so the outline spans columns 2 to 11 and the fill
    // keeps columns 5 to 8 in rows 5 and 6. Corner pixels such as (2, 2) stay empty because a pen
    // of width 3 is a plus shape, not a square.
    surface.box(3, 3, 10, 8, pen(3).withFill(kFillColour));
    EXPECT_EQ(picture(surface), rows({"..............",  //
                                      "..............",  //
                                      "...########...",  //
                                      "..##########..",  //
                                      "..##########..",  //
                                      "..###oooo###..",  //
                                      "..###oooo###..",  //
                                      "..##########..",  //
                                      "..##########..",  //
                                      "...########...",  //
                                      "..............",  //
                                      ".............."}));
}

TEST(SurfaceShapeTest, AFilledBoxCoversTheRectangleAndTheOutlineWithThePenColour) {
    for (const int width : {1, 2, 3, 6}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        Surface filled(16, 14);
        // The corners are given in reverse here and in order below, so this also checks that a box
        // filled with the pen sorts them. Even width 6 stays within the surface, from column 1 to
        // 12 and row 0 to 11, so no clipping hides a difference.
        const PixelRect touched = filled.box(10, 9, 4, 3, pen(width).filledWithPen());
        Surface outlined(16, 14);
        EXPECT_EQ(outlined.box(4, 3, 10, 9, pen(width).withFill(kInk)), touched);
        EXPECT_EQ(picture(filled), picture(outlined));
    }
    // Width 1 is also pinned to a picture, since the loop above compares two drawings that could
    // both be wrong in the same way.
    Surface thin(8, 6);
    thin.box(1, 1, 5, 3, pen().filledWithPen());
    EXPECT_EQ(picture(thin), rows({"........",  //
                                   ".#####..",  //
                                   ".#####..",  //
                                   ".#####..",  //
                                   "........",  //
                                   "........"}));
}

// All four sides have zero length here. A line leaves out its end, so an outline made of nothing
// but such lines would draw no pixel at all.
TEST(SurfaceShapeTest, ABoxWhoseCornersMeetIsOnePenDot) {
    for (const int width : {1, 2, 5}) {
        Surface box(12, 12), filled(12, 12), dot(12, 12);
        box.box(6, 5, 6, 5, pen(width).withFill(kFillColour));
        filled.box(6, 5, 6, 5, pen(width).filledWithPen());
        dot.point(6, 5, pen(width));
        EXPECT_EQ(picture(box), picture(dot)) << "width " << width;
        EXPECT_EQ(picture(filled), picture(dot)) << "width " << width;
    }
}

struct CircleCase {
    const char* name;
    // The circle fills the box from centre - radius to centre + radius, ends included, so a centre
    // halfway between pixels gives an even size: 3.5 and 2.5 span columns 1 to 6.
    float x, y, radius;
    int width;
    std::string expected;
};

// Box edges go to the nearest pixel: centre (3.5, 4) with radius 0.75 spans 2.75 to 4.25 across,
// columns 3 and 4, and 3.25 to 4.75 down, rows 3 to 5, hence 2 by 3. A wide pen grows both ways:
// at radius 2, width 3 adds a pixel outside and leaves one of the nine fill pixels.
const std::vector<CircleCase> kSmallCircles = {
    {"radius 0", 4, 4, 0, 1,
     rows({".........",  //
           ".........",  //
           ".........",  //
           ".........",  //
           "....#....",  //
           ".........",  //
           ".........",  //
           ".........",  //
           "........."})},
    {"radius 0, pen 3", 4, 4, 0, 3,
     rows({".........",  //
           ".........",  //
           ".........",  //
           "....#....",  //
           "...###...",  //
           "....#....",  //
           ".........",  //
           ".........",  //
           "........."})},
    {"radius 1", 4, 4, 1, 1,
     rows({".........",  //
           ".........",  //
           ".........",  //
           "....#....",  //
           "...#o#...",  //
           "....#....",  //
           ".........",  //
           ".........",  //
           "........."})},
    {"radius 2", 4, 4, 2, 1,
     rows({".........",  //
           ".........",  //
           "...###...",  //
           "..#ooo#..",  //
           "..#ooo#..",  //
           "..#ooo#..",  //
           "...###...",  //
           ".........",  //
           "........."})},
    {"radius 3", 4, 4, 3, 1,
     rows({".........",  //
           "...###...",  //
           "..#ooo#..",  //
           ".#ooooo#.",  //
           ".#ooooo#.",  //
           ".#ooooo#.",  //
           "..#ooo#..",  //
           "...###...",  //
           "........."})},
    {"radius 4", 4, 4, 4, 1,
     rows({"...###...",  //
           ".##ooo##.",  //
           ".#ooooo#.",  //
           "#ooooooo#",  //
           "#ooooooo#",  //
           "#ooooooo#",  //
           ".#ooooo#.",  //
           ".##ooo##.",  //
           "...###..."})},
    {"2 pixels across", 3.5f, 3.5f, 0.5f, 1,
     rows({".........",  //
           ".........",  //
           ".........",  //
           "...##....",  //
           "...##....",  //
           ".........",  //
           ".........",  //
           ".........",  //
           "........."})},
    {"6 pixels across", 3.5f, 3.5f, 2.5f, 1,
     rows({".........",  //
           "...##....",  //
           "..#oo#...",  //
           ".#oooo#..",  //
           ".#oooo#..",  //
           "..#oo#...",  //
           "...##....",  //
           ".........",  //
           "........."})},
    {"2 by 3 pixels", 3.5f, 4, 0.75f, 1,
     rows({".........",  //
           ".........",  //
           ".........",  //
           "...##....",  //
           "...##....",  //
           "...##....",  //
           ".........",  //
           ".........",  //
           "........."})},
    {"radius 2, pen 3", 4, 4, 2, 3,
     rows({".........",  //
           "...###...",  //
           "..#####..",  //
           ".#######.",  //
           ".###o###.",  //
           ".#######.",  //
           "..#####..",  //
           "...###...",  //
           "........."})},
};

TEST(SurfaceShapeTest, SmallCirclesFollowTheMidpointEllipseThroughTheirBox) {
    for (const CircleCase& c : kSmallCircles) {
        SCOPED_TRACE(c.name);
        Surface surface(9, 9);
        const PixelRect touched = surface.circle(c.x, c.y, c.radius, pen(c.width).withFill(kFillColour));
        expectDrawing(surface, touched, c.expected);
    }
}

// The textbook midpoint circle, plotting eight points a step, as an independent account of the outline.
PixelSet midpointCircle(int cx, int cy, int r) {
    PixelSet points;
    // Walks one octant from the top until x passes y; the sign of d tells whether the midpoint
    // between the two candidate pixels lies inside the circle. For r = 4, d runs -3, 0, -1, 6 and
    // the points are (0, 4), (1, 4), (2, 3) and (3, 3).
    for (int x = 0, y = r, d = 1 - r; x <= y; ++x) {
        // Swapping and negating the offsets gives the other octants. Points on the axes and
        // diagonals come up more than once, which the set absorbs.
        for (const auto& [dx, dy] : {std::pair{x, y}, {y, x}})
            for (const int sx : {-1, 1})
                for (const int sy : {-1, 1}) points.insert({cx + sx * dx, cy + sy * dy});
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            // This needs y from before the step, so the decrement has to follow. For r = 4 at x =
            // 1, y = 4 it adds -1; with y already 3 it would add 1 and change the next choice.
            d += 2 * (x - y) + 5;
            --y;
        }
    }
    return points;
}

TEST(SurfaceShapeTest, TheOutlineOfAnyCircleIsTheMidpointCircleAndItsInteriorTheRestWithin) {
    for (int radius = 1; radius <= 60; ++radius) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        // With the centre at 61 and radii up to 60, the outline reaches from 1 to 121 and keeps an
        // empty pixel on each side, so nothing is clipped.
        Surface surface(123, 123);
        surface.circle(61, 61, float(radius), pen().withFill(kFillColour));
        const PixelSet outline = midpointCircle(61, 61, radius);
        PixelSet interior;
        for (int y = 0; y < 123; ++y) {
            // A row that the outline misses keeps left = 123 and right = -1, so the loop below
            // adds nothing for it.
            int left = 123, right = -1;
            for (const auto& [x, row] : outline)
                if (row == y) left = std::min(left, x), right = std::max(right, x);
            // An outline may have several pixels at each end of a row: at radius 4, three rows
            // above the centre, offsets 2 and 3 on both sides are outline and just -1 to 1 are
            // interior.
            for (int x = left; x <= right; ++x)
                if (!outline.count({x, y})) interior.insert({x, y});
        }
        PixelSet ink, fill;
        // Splits the drawn pixels by colour. Comparing both sets finds gaps between fill and
        // outline as well as fill that spills outside.
        for (const auto& [x, y] : inked(surface))
            (colourBits(surface.pixel(x, y)) == kFillColour ? fill : ink).insert({x, y});
        EXPECT_EQ(ink, outline);
        EXPECT_EQ(fill, interior);
    }
}

TEST(SurfaceShapeTest, AWideRingCoversTheThinOutline) {
    for (const int width : {3, 5, 9}) {
        // With radius 4 and width 9 half the pen is wider than the radius, so the ring has no room
        // for a hole; at radius 25 it has a large one.
        for (const float radius : {4.f, 11.f, 25.f}) {
            Surface thin(80, 80), wide(80, 80);
            thin.circle(40, 40, radius, pen());
            wide.circle(40, 40, radius, pen(width));
            const PixelSet outline = inked(thin), ring = inked(wide);
            // std::includes needs both ranges sorted alike, which iterating over two PixelSets
            // provides.
            EXPECT_TRUE(std::includes(ring.begin(), ring.end(), outline.begin(), outline.end()))
                << "width " << width << ", radius " << radius;
        }
    }
}

TEST(SurfaceShapeTest, ANegativeRadiusDrawsTheCircleOfItsSize) {
    Surface negative(30, 30), positive(30, 30);
    // 9.4 puts the box edges between pixels, so rounding takes part: 14 - 9.4 = 4.6 goes to column
    // 5 and 23.4 to 23. The sign must be dropped before that, or left and right change places.
    EXPECT_EQ(negative.circle(14, 15, -9.4f, pen(2).withFill(kFillColour)),
              positive.circle(14, 15, 9.4f, pen(2).withFill(kFillColour)));
    EXPECT_EQ(picture(negative), picture(positive));
}

// The dot of each width, one row a string, and how many pixels it covers.
struct DotCase {
    int width;
    std::size_t pixels;
};

// The counts are the sums of the disc's rows: width 4 has 2 + 4 + 4 + 2 = 12 and width 5 has 3 + 5
// + 5 + 5 + 3 = 21.
const std::vector<DotCase> kDots = {{1, 1},  {2, 4},  {3, 5},  {4, 12}, {5, 21},
                                    {6, 32}, {7, 37}, {8, 52}, {9, 61}, {10, 80}};

TEST(SurfaceShapeTest, ADotOfEveryWidthIsThePenDiscInTheInvertingAndCopyModes) {
    constexpr std::uint32_t kBackground = 0xC0123456u;
    for (const DotCase& dot : kDots) {
        // Modes 6 and 10 undo themselves when applied twice, so a pixel visited twice would look
        // untouched and lower the count. Mode 13 would hide such a repeat.
        for (const int mode : {6, 10, 13}) {
            SCOPED_TRACE(testing::Message() << "width " << dot.width << ", mode " << mode);
            Surface surface(20, 20, kBackground);
            const PixelRect touched = surface.point(10, 10, ShapeStyle::solidPen(0x0F0F0Fu, dot.width, mode));
            // Mode 6 inverts 0x123456 to 0xEDCBA9. Mode 10 inverts 0x0F0F0F ^ 0x123456 = 0x1D3B59
            // to 0xE2C4A6. The top byte 0xC0 stays in all three.
            const std::uint32_t expected = mode == 6 ? 0xC0EDCBA9u : mode == 10 ? 0xC0E2C4A6u : 0xC00F0F0Fu;
            PixelSet changed;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    if (surface.pixel(x, y) != kBackground) {
                        EXPECT_EQ(surface.pixel(x, y), expected);
                        changed.insert({x, y});
                    }
            EXPECT_EQ(changed.size(), dot.pixels);
            // Integer division makes an even pen lean left and up: width 4 starts at 8 and ends at
            // 11, while width 5 runs evenly from 8 to 12.
            EXPECT_EQ(touched, (PixelRect{10 - dot.width / 2, 10 - dot.width / 2, dot.width, dot.width}));
            EXPECT_EQ(boundingRect(changed), touched);
        }
    }
}

TEST(SurfaceShapeTest, SmallDotsHaveTheirClassicShapes) {
    // The counts in kDots cannot tell where the pixels lie; these pictures fix the arrangement
    // around the centre (3, 3).
    const std::vector<std::pair<int, std::string>> shapes = {
        {1, rows({".......",  //
                  ".......",  //
                  ".......",  //
                  "...#...",  //
                  ".......",  //
                  ".......",  //
                  "......."})},
        {2, rows({".......",  //
                  ".......",  //
                  "..##...",  //
                  "..##...",  //
                  ".......",  //
                  ".......",  //
                  "......."})},
        {3, rows({".......",  //
                  ".......",  //
                  "...#...",  //
                  "..###..",  //
                  "...#...",  //
                  ".......",  //
                  "......."})},
        {4, rows({".......",  //
                  "..##...",  //
                  ".####..",  //
                  ".####..",  //
                  "..##...",  //
                  ".......",  //
                  "......."})},
        {5, rows({".......",  //
                  "..###..",  //
                  ".#####.",  //
                  ".#####.",  //
                  ".#####.",  //
                  "..###..",  //
                  "......."})},
    };
    for (const auto& [width, expected] : shapes) {
        Surface surface(7, 7);
        surface.point(3, 3, pen(width));
        EXPECT_EQ(picture(surface), expected) << "width " << width;
    }
}

TEST(SurfaceShapeTest, APenNarrowerThanOneDrawsAsOne) {
    // 0 and a negative width are drawn through a line, a filled circle and a dot, so each
    // primitive must raise the width to 1 and none may skip the shape.
    for (const int width : {0, -5}) {
        Surface narrow(12, 12), one(12, 12);
        narrow.line(1, 2, 9, 7, pen(width));
        narrow.circle(6, 6, 4, pen(width).withFill(kFillColour));
        narrow.point(2, 9, pen(width));
        one.line(1, 2, 9, 7, pen(1));
        one.circle(6, 6, 4, pen(1).withFill(kFillColour));
        one.point(2, 9, pen(1));
        EXPECT_EQ(picture(narrow), picture(one)) << "width " << width;
    }
}

}  // namespace
}  // namespace lumbra
