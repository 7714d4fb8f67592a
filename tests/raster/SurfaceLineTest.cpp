/*
 * Pins down which pixels Surface::line covers, mostly by comparing the surface with pictures
 * written out as rows of characters. Segments one pixel wide draw their start pixel and leave out
 * their end pixel, and the tests for ties, swapped ends, joined outlines and surface edges build
 * on that rule. Wide pens instead cover both ends with round caps, and further tests fix their
 * shape, their reported rectangle and where an even width puts its extra pixel. In either case a
 * segment whose ends round to the same pixel draws nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SurfacePictures.h"
#include "raster/Surface.h"

namespace lumbra {
namespace {

// Width 1 in mode 13, which paints the ink itself; the tests that invert build their own pen with
// mode 6.
const ShapeStyle kThinPen = ShapeStyle::solidPen(kInk, 1, 13);

// The order of the ends matters: with a thin pen (x1, y1) is drawn and (x2, y2) is not.
struct Segment {
    float x1, y1, x2, y2;
};

// The pixels of one segment drawn alone on a black surface.
PixelSet drawn(int width, int height, Segment s, const ShapeStyle& pen = kThinPen) {
    Surface surface(width, height);
    surface.line(s.x1, s.y1, s.x2, s.y2, pen);
    return inked(surface);
}

// Every other step of a 2:1 slope is a tie between two pixels; pictures span the box from start to end.
struct OctantCase {
    const char* name;
    Segment segment;
    // One character for each pixel of the box around both ends, the undrawn end included: 9 by 5
    // for the segment from (10, 10) to (18, 14).
    std::string expected;
};

// Every case starts at (10, 10), the middle of a 21 x 21 surface, and takes 8 steps along its
// longer axis. Going right and down, x = 11 falls on y = 10.5 and is drawn in row 10, the upper
// one. Going down and right, y = 11 falls on x = 10.5 and is drawn in column 10, the left one.
const std::vector<OctantCase> kOctants = {
    {"right, down",
     {10, 10, 18, 14},
     rows({"##.......",  //
           "..##.....",  //
           "....##...",  //
           "......##.",  //
           "........."})},
    {"right, up",
     {10, 10, 18, 6},
     rows({".......#.",  //
           ".....##..",  //
           "...##....",  //
           ".##......",  //
           "#........"})},
    {"left, down",
     {10, 10, 2, 14},
     rows({".......##",  //
           ".....##..",  //
           "...##....",  //
           ".##......",  //
           "........."})},
    {"left, up",
     {10, 10, 2, 6},
     rows({".#.......",  //
           "..##.....",  //
           "....##...",  //
           "......##.",  //
           "........#"})},
    {"down, right",
     {10, 10, 14, 18},
     rows({"#....",  //
           "#....",  //
           ".#...",  //
           ".#...",  //
           "..#..",  //
           "..#..",  //
           "...#.",  //
           "...#.",  //
           "....."})},
    {"down, left",
     {10, 10, 6, 18},
     rows({"....#",  //
           "...#.",  //
           "...#.",  //
           "..#..",  //
           "..#..",  //
           ".#...",  //
           ".#...",  //
           "#....",  //
           "....."})},
    {"up, right",
     {10, 10, 14, 2},
     rows({".....",  //
           "...#.",  //
           "...#.",  //
           "..#..",  //
           "..#..",  //
           ".#...",  //
           ".#...",  //
           "#....",  //
           "#...."})},
    {"up, left",
     {10, 10, 6, 2},
     rows({".....",  //
           "#....",  //
           ".#...",  //
           ".#...",  //
           "..#..",  //
           "..#..",  //
           "...#.",  //
           "...#.",  //
           "....#"})},
};

// The tie rule is fixed to the surface and not to the direction of travel. A rule that rounded
// toward the start or the end would pass in some octants and fail in those that run the other way.
TEST(SurfaceLineTest, TwoToOneSlopesBreakTiesTowardTheUpperOrTheLeftPixelInEveryOctant) {
    for (const OctantCase& c : kOctants) {
        SCOPED_TRACE(c.name);
        Surface surface(21, 21);
        surface.line(c.segment.x1, c.segment.y1, c.segment.x2, c.segment.y2, kThinPen);
        // The smaller coordinates give the picture's corner whichever way the segment runs. The
        // ends are whole numbers, so the casts lose nothing.
        const int left = int(std::min(c.segment.x1, c.segment.x2)),
                  top = int(std::min(c.segment.y1, c.segment.y2));
        // The added 1 brings the end's row and column into the picture, which therefore also shows
        // that the end pixel stays blank.
        EXPECT_EQ(picture(surface, left, top, 1 + int(std::abs(c.segment.x2 - c.segment.x1)),
                          1 + int(std::abs(c.segment.y2 - c.segment.y1))),
                  c.expected);
    }
}

// Thin segments drawn both ways must agree on all pixels between their ends, which holds only
// because ties do not depend on direction.
TEST(SurfaceLineTest, SwappingTheEndsChangesOnlyWhichEndPixelIsDrawn) {
    std::vector<Segment> segments;
    for (const OctantCase& c : kOctants) segments.push_back(c.segment);
    // The first two have slopes other than 2:1. The third has all its coordinates on halves, so
    // its ends must be rounded before they can be compared.
    for (const Segment s : {Segment{3, 4, 17, 9}, Segment{1, 19, 6, 2}, Segment{0.5f, 2.5f, 19.5f, 5.5f}})
        segments.push_back(s);
    for (const Segment s : segments) {
        SCOPED_TRACE(testing::Message() << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2);
        PixelSet forward = drawn(21, 21, s);
        PixelSet backward = drawn(21, 21, {s.x2, s.y2, s.x1, s.y1});
        // nearbyint rounds halves to the even number in the default rounding mode: (0.5, 2.5)
        // becomes (0, 2) and (19.5, 5.5) becomes (20, 6), still inside the 21 columns.
        const std::pair<int, int> start{int(std::nearbyint(s.x1)), int(std::nearbyint(s.y1))};
        const std::pair<int, int> end{int(std::nearbyint(s.x2)), int(std::nearbyint(s.y2))};
        // These checks come before the erasing below, which would hide a missing start pixel or a
        // wrongly drawn end pixel.
        EXPECT_TRUE(forward.count(start) && !forward.count(end));
        EXPECT_TRUE(backward.count(end) && !backward.count(start));
        forward.erase(start);
        backward.erase(end);
        EXPECT_EQ(forward, backward);
    }
}

// Since each segment leaves its end pixel to the next one's start, a corner is drawn once. Drawn
// twice in an inverting mode, it would turn black again and leave a gap.
TEST(SurfaceLineTest, JoinedSegmentsShareNoPixelSoAnInvertedOutlineHasNoGapsAtItsCorners) {
    // The last corner repeats the first, so the five segments close the outline and the first
    // start pixel is the last segment's undrawn end.
    const std::vector<std::pair<float, float>> corners = {{3, 3},  {11, 7}, {15, 15},
                                                          {7, 19}, {2, 12}, {3, 3}};
    Surface inverted(21, 21);
    PixelSet expected;
    std::size_t total = 0;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const Segment s{corners[i].first, corners[i].second, corners[i + 1].first, corners[i + 1].second};
        // The pen's colour is black, the same as the surface: only inverting can make these pixels
        // appear.
        inverted.line(s.x1, s.y1, s.x2, s.y2, ShapeStyle::solidPen(0, 1, 6));
        const PixelSet own = drawn(21, 21, s);
        // Pixels are counted once per segment here but once per place in the set, so the two
        // differ as soon as two segments share a pixel. One pixel for each step of the longer axis
        // gives 8 + 8 + 8 + 7 + 9 = 40.
        total += own.size();
        expected.insert(own.begin(), own.end());
    }
    EXPECT_EQ(total, expected.size());
    // The outline inverted on one surface must equal the union of the segments drawn alone: a
    // pixel inverted twice would be missing.
    EXPECT_EQ(inked(inverted), expected);
}

// The ends are compared after rounding, so a segment with some length can still be empty.
TEST(SurfaceLineTest, ASegmentWhoseEndsMeetOnTheGridDrawsNothing) {
    // The second segment's ends both round to (4, 4). The third's x values, 2.5 and 1.5, both
    // round to the even 2.
    for (const Segment s :
         {Segment{4, 4, 4, 4}, Segment{4.2f, 3.9f, 3.8f, 4.4f}, Segment{2.5f, 2, 1.5f, 2}}) {
        // Wide pens are included because their round caps could otherwise leave a dot where the
        // ends meet.
        for (const int width : {1, 2, 7}) {
            Surface surface(8, 8);
            EXPECT_TRUE(
                surface.line(s.x1, s.y1, s.x2, s.y2, ShapeStyle::solidPen(kInk, width, 13)).isEmpty());
            EXPECT_TRUE(inked(surface).empty());
        }
    }
}

// Ends exactly on the edges of a 10 x 6 surface and one pixel past them.
struct EdgeCase {
    const char* name;
    Segment segment;
    // A picture of the whole 10 x 6 surface, so that a stray pixel anywhere fails the case.
    std::string expected;
};

// An end on the edge is left out, while an end one pixel past it lets the edge pixel show: from 0
// to 9 the row has nine pixels, from -1 to 10 all ten. The slanted case from (11, -2) to (3, 6)
// enters at (9, 0) and leaves at (4, 5), the pixels where x + y = 9. The last two cases lie wholly
// outside and leave the surface blank.
const std::vector<EdgeCase> kEdges = {
    {"left edge to right edge",
     {0, 2, 9, 2},
     rows({"..........",  //
           "..........",  //
           "#########.",  //
           "..........",  //
           "..........",  //
           ".........."})},
    {"right edge to left edge",
     {9, 2, 0, 2},
     rows({"..........",  //
           "..........",  //
           ".#########",  //
           "..........",  //
           "..........",  //
           ".........."})},
    {"one past either edge",
     {-1, 2, 10, 2},
     rows({"..........",  //
           "..........",  //
           "##########",  //
           "..........",  //
           "..........",  //
           ".........."})},
    {"one past either edge, leftward",
     {10, 2, -1, 2},
     rows({"..........",  //
           "..........",  //
           "##########",  //
           "..........",  //
           "..........",  //
           ".........."})},
    {"top edge to bottom edge",
     {3, 0, 3, 5},
     rows({"...#......",  //
           "...#......",  //
           "...#......",  //
           "...#......",  //
           "...#......",  //
           ".........."})},
    {"bottom edge to top edge",
     {3, 5, 3, 0},
     rows({"..........",  //
           "...#......",  //
           "...#......",  //
           "...#......",  //
           "...#......",  //
           "...#......"})},
    {"one past top and bottom",
     {3, -1, 3, 6},
     rows({"...#......",  //
           "...#......",  //
           "...#......",  //
           "...#......",  //
           "...#......",  //
           "...#......"})},
    {"corner to corner",
     {0, 0, 5, 5},
     rows({"#.........",  //
           ".#........",  //
           "..#.......",  //
           "...#......",  //
           "....#.....",  //
           ".........."})},
    {"one past both corners",
     {-1, -1, 6, 6},
     rows({"#.........",  //
           ".#........",  //
           "..#.......",  //
           "...#......",  //
           "....#.....",  //
           ".....#...."})},
    {"in from past the right edge",
     {11, -2, 3, 6},
     rows({".........#",  //
           "........#.",  //
           ".......#..",  //
           "......#...",  //
           ".....#....",  //
           "....#....."})},
    {"along the row above",
     {0, -1, 9, -1},
     rows({"..........",  //
           "..........",  //
           "..........",  //
           "..........",  //
           "..........",  //
           ".........."})},
    {"down the column past the right edge",
     {10, 0, 10, 5},
     rows({"..........",  //
           "..........",  //
           "..........",  //
           "..........",  //
           "..........",  //
           ".........."})},
};

// Clipping must not move the rule about the undrawn end: that pixel belongs to the segment's real
// end, not to the place where the surface cuts it.
TEST(SurfaceLineTest, EndsOnAndJustPastTheEdgesKeepTheirPixels) {
    for (const EdgeCase& c : kEdges) {
        SCOPED_TRACE(c.name);
        Surface surface(10, 6);
        const PixelRect touched =
            surface.line(c.segment.x1, c.segment.y1, c.segment.x2, c.segment.y2, kThinPen);
        expectDrawing(surface, touched, c.expected);
    }
}

// Columns become rows: a stroke drawn down must be the stroke drawn across, turned.
std::string transposed(const Surface& surface) {
    // Width and height swap along with the coordinates, so a 13 x 17 surface becomes 17 x 13, the
    // size of the picture it is compared with.
    Surface turned(surface.height(), surface.width());
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) turned.setPixel(y, x, surface.pixel(x, y));
    return picture(turned);
}

// Unlike a thin segment, a wide one covers both of its ends, so swapping them changes nothing at
// all.
TEST(SurfaceLineTest, AWidePenCoversABandWithARoundCapAtEachEndWhicheverWayItGoes) {
    // Seven rows, 3 to 9, centred on row 6. The caps reach 3 pixels past the ends at x = 3 and x =
    // 13, so the widest rows fill columns 0 to 16.
    const std::string across = rows({".................",  //
                                     ".................",  //
                                     ".................",  //
                                     "..#############..",  //
                                     ".###############.",  //
                                     "#################",  //
                                     "#################",  //
                                     "#################",  //
                                     ".###############.",  //
                                     "..#############..",  //
                                     ".................",  //
                                     ".................",  //
                                     "................."});
    const ShapeStyle pen = ShapeStyle::solidPen(kInk, 7, 13);
    for (const Segment s : {Segment{3, 6, 13, 6}, Segment{13, 6, 3, 6}}) {
        Surface surface(17, 13);
        const PixelRect touched = surface.line(s.x1, s.y1, s.x2, s.y2, pen);
        EXPECT_EQ(picture(surface), across);
        // Left, top, width and height: the rectangle takes in the caps, hence 17 columns for ends
        // that are 10 apart.
        EXPECT_EQ(touched, (PixelRect{0, 3, 17, 7}));
    }
    // The same stroke with x and y exchanged, on a surface with its sides exchanged, must match
    // the same picture once it is turned.
    for (const Segment s : {Segment{6, 3, 6, 13}, Segment{6, 13, 6, 3}}) {
        Surface surface(13, 17);
        surface.line(s.x1, s.y1, s.x2, s.y2, pen);
        EXPECT_EQ(transposed(surface), across);
    }
}

// An even width has no middle pixel, so one side gets one more than the other. Around row 4 a pen
// of 4 covers rows 2 to 5, two above and one below; the caps likewise run from column 1, two left
// of x = 3, to column 9, one right of x = 8.
TEST(SurfaceLineTest, AnEvenPenPutsItsOddPixelUpAndLeft) {
    Surface surface(12, 8);
    surface.line(3, 4, 8, 4, ShapeStyle::solidPen(kInk, 4, 13));
    EXPECT_EQ(picture(surface), rows({"............",  //
                                      "............",  //
                                      "..#######...",  //
                                      ".#########..",  //
                                      ".#########..",  //
                                      "..#######...",  //
                                      "............",  //
                                      "............"}));
}

// The outer limits follow from the ends and a reach of 2 pixels: columns 1 to 17 around x = 3 and
// x = 15, rows 1 to 11 around y = 3 and y = 9. Between the caps the band has no notches or holes.
TEST(SurfaceLineTest, ASlantedWideSegmentIsOneRoundEndedBand) {
    Surface surface(20, 14);
    surface.line(3, 3, 15, 9, ShapeStyle::solidPen(kInk, 5, 13));
    EXPECT_EQ(picture(surface), rows({"....................",  //
                                      "..###...............",  //
                                      ".######.............",  //
                                      ".########...........",  //
                                      ".##########.........",  //
                                      "..###########.......",  //
                                      "....###########.....",  //
                                      "......###########...",  //
                                      "........##########..",  //
                                      "..........########..",  //
                                      "............######..",  //
                                      "..............###...",  //
                                      "....................",  //
                                      "...................."}));
}

}  // namespace
}  // namespace lumbra
