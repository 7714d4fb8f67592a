/*
 * Checks where windows are placed on a screen, with sizes and results in the same unit. One test
 * feeds placementOnScreen a fixed 7095 x 6000 window, the others feed centredOnScreen varying
 * boxes, down to free space that is negative or too large.
 */
#include "shell/Placement.h"

#include <gtest/gtest.h>

#include "runtime/RuntimeError.h"
#include "support/QtPrinters.h"

namespace lumbra {
namespace {

TEST(Placement, TheMainWindowSitsAOneTwentyNinthOfTheFreeSpaceFromTheCorner) {
    struct Case {
        QSizeF screen;
        float left;
        float top;
    };
    const Case cases[] = {
        {{15360, 11520}, 285.0f, 190.34483f},
        {{12000, 9000}, 169.13792f, 103.44827f},
        {{6000, 5000}, -37.758621f, -34.482758f},
    };
    for (const Case& c : cases) {
        // Free space is screen minus window, divided by 29: (15360 - 7095) / 29 = 285. A screen
        // smaller than the window gives a negative corner: (6000 - 7095) / 29 = -37.76.
        const QPointF place = placementOnScreen(c.screen, QSizeF(7095, 6000));
        EXPECT_FLOAT_EQ(float(place.x()), c.left) << c.screen.width();
        EXPECT_FLOAT_EQ(float(place.y()), c.top) << c.screen.width();
    }
}

TEST(Placement, TheAboutBoxIsCentredWithAnOddHalfDroppedTowardZero) {
    struct Case {
        QSizeF screen;
        QSizeF box;
        QPointF expected;
    };
    const Case cases[] = {
        {{15360, 11520}, {4469, 3810}, {5445, 3855}},      // free 10891 x 7710
        {{4455, 3000}, {4470, 3810}, {-7, -405}},          // free -15 x -810
        {{15360, 11520}, {4468.5, 3811.5}, {5446, 3854}},  // 10891.5 rounds to the even 10892, 7708.5 to 7708
        {{0, 0}, {4470, 3811}, {-2235, -1905}},
    };
    for (const Case& c : cases) EXPECT_EQ(centredOnScreen(c.screen, c.box), c.expected) << c.screen.width();
}

TEST(Placement, CentringAFreeSpaceBeyondThirtyTwoBitsIsAnOverflow) {
    try {
        // The free width of about 3e10 does not fit a 32-bit integer, so a RuntimeError must come
        // before any point is returned.
        centredOnScreen({3e10, 100}, {100, 100});
        FAIL();
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number, kOverflow);
    }
}

}  // namespace
}  // namespace lumbra
