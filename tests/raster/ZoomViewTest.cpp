/*
 * Checks the zoom levels and the reduced pictures made with them. The first tests take ZoomLevel
 * alone: stepping in and out, fitting a picture into a space, and turning image pixels into screen
 * pixels and back. The later ones average blocks of image pixels with averageOnto and then go
 * through ReducedView, which keeps such averages as tiles. A view does not notice changes to the
 * image by itself: whoever draws has to call forget with the touched rectangle, and reset sets the
 * level before tiles are asked for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "raster/ReducedView.h"
#include "raster/ZoomLevel.h"

namespace lumbra {
namespace {

TEST(ZoomLevel, StepsThroughThePowersOfTwoFromAnyLevelAndStopsAtTheDeepest) {
    struct Case {
        ZoomLevel from;
        ZoomLevel in;
        ZoomLevel out;
    };
    // A level between two powers moves to its neighbour on either side: 3/7 is about 0.43, so in
    // gives 1/2 and out gives 1/4. A fitted level that equals a power has to move on from it, from
    // 1/4 to 1/8.
    const Case cases[] = {
        {ZoomLevel::times(1), ZoomLevel::times(2), ZoomLevel::over(2)},
        {ZoomLevel::times(32), ZoomLevel::times(32), ZoomLevel::times(16)},
        {ZoomLevel::over(64), ZoomLevel::over(32), ZoomLevel::over(64)},
        {ZoomLevel::times(3), ZoomLevel::times(4), ZoomLevel::times(2)},           // a fitted level above 1
        {ZoomLevel::fitting(7, 5, 3, 3), ZoomLevel::over(2), ZoomLevel::over(4)},  // 3/7
        {ZoomLevel::fitting(4, 4, 1, 1), ZoomLevel::over(2), ZoomLevel::over(8)},  // exactly 1/4
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from.in(), c.in) << c.from.factor();
        EXPECT_EQ(c.from.out(), c.out) << c.from.factor();
    }
}

TEST(ZoomLevel, FitsByTheTighterSideInWholeNumbersAboveOneAndNeverPastTheDeepest) {
    struct Case {
        int width, height, across, down;
        double factor;
    };
    // The smaller of the two ratios wins: 10 x 10 in 100 x 50 allows 10 and 5, so 5. Above one the
    // fraction is dropped, 10.9 becoming 10, and the results stay between 1/64 and 32. A space of
    // no size gives 1.
    const Case cases[] = {
        {7, 5, 3, 3, 3.0 / 7},
        {5, 7, 3, 3, 3.0 / 7},
        {7728, 5152, 359, 365, 359.0 / 7728},
        {10, 10, 100, 50, 5},
        {10, 10, 109, 1000, 10},
        {2, 2, 1000, 1000, 32},
        {100000, 10, 100, 100, 1.0 / 64},
        {1, 1, 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ZoomLevel::fitting(c.width, c.height, c.across, c.down).factor(), c.factor)
            << c.width << "x" << c.height << " in " << c.across << "x" << c.down;
}

TEST(ZoomLevel, PlacesPixelsOnTheScreenAndFindsThePixelUnderAScreenPixel) {
    const ZoomLevel four = ZoomLevel::times(4);
    EXPECT_EQ(four.onScreen(3), 12);
    EXPECT_EQ(four.pixelAt(11), 2);
    EXPECT_EQ(four.pixelAt(12), 3);
    // Plain integer division would give 0 here and make the strip left of the canvas part of its
    // first column.
    EXPECT_EQ(four.pixelAt(-1), -1) << "left of the canvas rounds down";
    const ZoomLevel quarter = ZoomLevel::over(4);
    EXPECT_EQ(quarter.onScreen(9), 2);
    EXPECT_EQ(quarter.pixelAt(2), 8);
    const ZoomLevel threeSevenths = ZoomLevel::fitting(7, 5, 3, 3);
    // Screen pixel i covers the image pixels from its start up to the next start: 0-2, 3-4 and
    // 5-6. The final 7 is the picture's width, the end of the last one.
    const std::vector<std::int64_t> starts = {0, 3, 5, 7};  // ceil(7i/3)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(threeSevenths.firstPixelOf(i), starts[std::size_t(i)]) << i;
}

// A picture whose red is ten times x and whose green is ten times y, so that an average is easy to work out.
Surface ramp(int width, int height, int step = 10) {
    // Coordinate times step has to stay within 255, or green would run into red and red into the
    // top byte. The 2048 wide picture below is therefore made with step 0, all black.
    Surface image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, std::uint32_t(x * step) << 16 | std::uint32_t(y * step) << 8);
    return image;
}

struct Expected {
    int x, y;
    std::uint32_t pixel;
};

void expectReduced(const Surface& image, ZoomLevel level, int width, int height,
                   std::initializer_list<Expected> pixels) {
    Surface out = Surface::unfilled(width, height);
    averageOnto(image, level, 0, 0, out);
    // The ramps are written with a top byte of 0, yet the expected averages have 0xFF there:
    // averaging makes the pixels opaque.
    for (const Expected& e : pixels) EXPECT_EQ(out.pixel(e.x, e.y), e.pixel) << e.x << "," << e.y;
}

TEST(ReducedView, EachScreenPixelIsTheRoundedAverageOfThePixelsItCovers) {
    // A quarter: 4 x 4 blocks; reds 0,16,32,48 average 24, reds 64..112 average 88.
    expectReduced(ramp(8, 8, 16), ZoomLevel::over(4), 2, 2,
                  {{0, 0, 0xFF181800u}, {1, 0, 0xFF581800u}, {0, 1, 0xFF185800u}, {1, 1, 0xFF585800u}});
    // Nine wide at a quarter is two screen pixels: the last covers the five columns 4 to 8 (mean red 60).
    expectReduced(ramp(9, 4), ZoomLevel::over(4), 2, 1, {{0, 0, 0xFF0F0F00u}, {1, 0, 0xFF3C0F00u}});
    // 7 x 5 fitted into 3 x 3 at 3/7: columns 0-2, 3-4, 5-6; rows 0-2, 3-4. Sums of 6 pixels round half up:
    // reds (30 + 40) * 3 / 6 = 35, greens (30 + 40) * 2 / 4 = 35.
    expectReduced(ramp(7, 5), ZoomLevel::fitting(7, 5, 3, 3), 3, 2,
                  {{0, 0, 0xFF0A0A00u}, {1, 0, 0xFF230A00u}, {2, 0, 0xFF370A00u}, {2, 1, 0xFF372300u}});
    // Rounding: two pixels of 0 and 1 average to 1 (half up), never a truncated 0.
    Surface pair(2, 1);
    pair.setPixel(0, 0, 0);
    pair.setPixel(1, 0, 0x010101);
    expectReduced(pair, ZoomLevel::over(2), 1, 1, {{0, 0, 0xFF010101u}});
}

TEST(ReducedView, KeepsATileUntilADrawingTouchesItOrTheLevelChanges) {
    Surface image = ramp(2048, 512, 0);
    ReducedView view;
    view.reset(ZoomLevel::over(2));
    const Surface& first = view.tile(image, 1, 0);  // screen 256..511: image 512..1023
    EXPECT_EQ(first.width(), 256);
    EXPECT_EQ(first.pixel(0, 0), 0xFF000000u);
    // At one half, these four pixels are the whole block behind the tile's pixel (0, 0), so a tile
    // made anew shows pure white there.
    image.setPixel(512, 0, 0xFFFFFF);
    image.setPixel(513, 0, 0xFFFFFF);
    image.setPixel(512, 1, 0xFFFFFF);
    image.setPixel(513, 1, 0xFFFFFF);
    EXPECT_EQ(view.tile(image, 1, 0).pixel(0, 0), 0xFF000000u) << "kept, not made again";
    view.forget({0, 0, 100, 100});
    EXPECT_EQ(view.tile(image, 1, 0).pixel(0, 0), 0xFF000000u) << "a drawing elsewhere leaves it";
    // The rectangle is in image pixels, as left, top, width and height. At one half it falls on
    // screen column 256, the first of tile 1.
    view.forget({512, 0, 2, 2});
    EXPECT_EQ(view.tile(image, 1, 0).pixel(0, 0), 0xFFFFFFFFu) << "made again once touched";
    view.reset(ZoomLevel::over(4));
    // At a quarter the view is 512 by 128, so tiles 0 and 1 fill its width and tile 2 comes back
    // empty.
    const Surface& quarter = view.tile(image, 0, 0);
    EXPECT_EQ(quarter.width(), 256);
    EXPECT_EQ(quarter.height(), 128);
    EXPECT_EQ(view.tile(image, 1, 0).width(), 256);
    EXPECT_EQ(view.tile(image, 2, 0).width(), 0) << "past the view's edge";
}

}  // namespace
}  // namespace lumbra
