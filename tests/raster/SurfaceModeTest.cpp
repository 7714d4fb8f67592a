/*
 * Checks how a surface combines a pen or fill colour with the pixels it already holds. Expected
 * colours come from a table of plain bitwise functions, so the surface is compared with formulas
 * and not with stored pictures. Lines along both axes are compared pixel by pixel, a filled box
 * shows that fill and outline each meet the untouched background, and mode numbers beyond the
 * table must change nothing and report an empty rectangle. Each combination starts on a fresh
 * surface, because a mode may read the destination.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "SurfacePictures.h"
#include "raster/Surface.h"

namespace lumbra {
namespace {

// The draw modes as the canvas rules define them, on the colour bits.
struct ModeCase {
    int mode;
    // The result may carry set bits in its top byte, so the tests mask it: mode 4 turns the pen
    // 0xC3A55A into 0xFF3C5AA5, of which 0x3C5AA5 counts.
    std::function<std::uint32_t(std::uint32_t pen, std::uint32_t dest)> result;
};

const std::vector<ModeCase> kModes = {
    {1, [](std::uint32_t, std::uint32_t) { return 0u; }},
    {2, [](std::uint32_t p, std::uint32_t d) { return ~(p | d); }},
    {3, [](std::uint32_t p, std::uint32_t d) { return ~p & d; }},
    {4, [](std::uint32_t p, std::uint32_t) { return ~p; }},
    {5, [](std::uint32_t p, std::uint32_t d) { return p & ~d; }},
    {6, [](std::uint32_t, std::uint32_t d) { return ~d; }},
    {7, [](std::uint32_t p, std::uint32_t d) { return p ^ d; }},
    {8, [](std::uint32_t p, std::uint32_t d) { return ~(p & d); }},
    {9, [](std::uint32_t p, std::uint32_t d) { return p & d; }},
    {10, [](std::uint32_t p, std::uint32_t d) { return ~(p ^ d); }},
    {11, [](std::uint32_t, std::uint32_t d) { return d; }},
    {12, [](std::uint32_t p, std::uint32_t d) { return ~p | d; }},
    {13, [](std::uint32_t p, std::uint32_t) { return p; }},
    {14, [](std::uint32_t p, std::uint32_t d) { return p | ~d; }},
    {15, [](std::uint32_t p, std::uint32_t d) { return p | d; }},
    {16, [](std::uint32_t, std::uint32_t) { return ~0u; }},
};

struct Direction {
    const char* name;
    float x1, y1, x2, y2;
    std::vector<std::pair<int, int>> pixels;  // start included, end not
};

// Opposite directions share a row or column but not the same pixels: 2 to 7 gives columns 2 to 6,
// while 7 to 2 gives 7 down to 3. A line reordered to run left to right would fail here.
const std::vector<Direction> kDirections = {
    {"right", 2, 3, 7, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
    {"left", 7, 3, 2, 3, {{7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}}},
    {"down", 4, 1, 4, 6, {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}},
    {"up", 4, 6, 4, 1, {{4, 6}, {4, 5}, {4, 4}, {4, 3}, {4, 2}}},
};

// Two backgrounds whose bits meet the pen's bits in all four ways; the top bytes differ and must stay.
constexpr std::uint32_t kPen = 0xC3A55Au;
constexpr std::uint32_t kBackgrounds[] = {0xAB0FF00Fu, 0x12F0550Fu};

TEST(SurfaceModeTest, EveryModeCombinesEachPixelOfALineInEveryAxisDirection) {
    for (const ModeCase& mode : kModes) {
        for (const Direction& direction : kDirections) {
            for (const std::uint32_t background : kBackgrounds) {
                SCOPED_TRACE(testing::Message() << "mode " << mode.mode << ", " << direction.name
                                                << ", background " << std::hex << background);
                Surface surface(10, 8, background);
                surface.line(direction.x1, direction.y1, direction.x2, direction.y2,
                             ShapeStyle::solidPen(kPen, 1, mode.mode));
                // In mode 7 on the first background, 0xC3A55A ^ 0x0FF00F is 0xCC5555, and the kept
                // top byte makes the pixel 0xABCC5555.
                const std::uint32_t drawn =
                    (background & 0xFF000000u) | colourBits(mode.result(kPen, background));
                for (int y = 0; y < 8; ++y) {
                    for (int x = 0; x < 10; ++x) {
                        const bool onLine = std::find(direction.pixels.begin(), direction.pixels.end(),
                                                      std::pair{x, y}) != direction.pixels.end();
                        // ASSERT leaves the whole test at the first wrong pixel, so a broken mode
                        // does not report up to 80 pixels for each combination.
                        ASSERT_EQ(surface.pixel(x, y), onLine ? drawn : background)
                            << "at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST(SurfaceModeTest, TheFillColourGoesThroughTheSameMode) {
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(testing::Message() << "mode " << mode.mode);
        Surface surface(5, 5, kBackgrounds[0]);
        surface.box(0, 0, 4, 4, ShapeStyle::solidPen(kPen, 1, mode.mode).withFill(kFillColour));
        EXPECT_EQ(surface.pixel(2, 2),
                  (kBackgrounds[0] & 0xFF000000u) | colourBits(mode.result(kFillColour, kBackgrounds[0])));
        // (0, 2) lies on the outline and must show the pen combined with the original background.
        // Filling the whole box first and stroking over it would give background ^ fill ^ pen in
        // mode 7.
        EXPECT_EQ(surface.pixel(0, 2),
                  (kBackgrounds[0] & 0xFF000000u) | colourBits(mode.result(kPen, kBackgrounds[0])));
    }
}

TEST(SurfaceModeTest, AModeOutsideOneToSixteenDrawsNothing) {
    // 0 and 17 lie just outside the range; -13 would pass for mode 13 if its sign were dropped.
    for (const int mode : {0, 17, -13}) {
        Surface surface(6, 6, 0xFF000000u);
        const ShapeStyle pen = ShapeStyle::solidPen(kInk, 3, mode);
        EXPECT_TRUE(surface.line(0, 0, 5, 5, pen).isEmpty());
        EXPECT_TRUE(surface.point(2, 2, pen).isEmpty());
        EXPECT_TRUE(surface.box(1, 1, 4, 4, pen.withFill(kFillColour)).isEmpty());
        EXPECT_TRUE(surface.box(1, 1, 4, 4, pen.filledWithPen()).isEmpty());
        EXPECT_TRUE(surface.circle(3, 3, 2, pen.withFill(kFillColour)).isEmpty());
        EXPECT_TRUE(inked(surface).empty());
    }
}

}  // namespace
}  // namespace lumbra
