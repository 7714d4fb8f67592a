/*
 * These tests check how two scroll bars and the canvas are tied together. setUpScrollRanges
 * derives the range and large step of both bars from the canvas size, and the follow functions put
 * the canvas at minus a bar's value. The fixture connects the bars to those functions; a test
 * loads a picture, calls setUp() and then reads the bars or moves them. Failed settings are
 * collected in err while the remaining ones still run.
 */
#include "canvas/Viewport.h"

#include <gtest/gtest.h>

#include <QTest>

#include "canvas/PictureBox.h"
#include "runtime/RuntimeError.h"
#include "support/Patience.h"

namespace lumbra {
namespace {

class Viewport : public testing::Test {
protected:
    // The lambdas use the canvas, which is declared before the bars and so outlives them and their
    // connections.
    Viewport() {
        QObject::connect(&horizontal, &ScrollBar::change,
                         [this] { followHorizontalBar(canvas, horizontal); });
        QObject::connect(&horizontal, &ScrollBar::scroll,
                         [this] { followHorizontalBar(canvas, horizontal); });
        QObject::connect(&vertical, &ScrollBar::change, [this] { followVerticalBar(canvas, vertical); });
        // The canvas starts away from zero, so a place equal to minus a bar's value shows that the
        // bar moved it.
        canvas.setLeft(120);
        canvas.setTop(120);
    }

    // Gives the canvas a picture whose outer size, border included, is this many twips.
    void loadPictureOfOuterTwips(int widthTwips, int heightTwips) {
        // The division drops a remainder, so sizes should be multiples of 15: 9660 / 15 - 2 gives
        // 642 pixels. 45 twips is the smallest such size that leaves a pixel inside the border.
        canvas.setPicture(Picture(Surface(widthTwips / 15 - 2, heightTwips / 15 - 2, 0xFFFFFFFFu)));
    }

    // This is not the framework's SetUp and does not run by itself. Call it after the picture is
    // loaded, since the ranges come from the canvas size at that moment.
    void setUp() {
        ResumeNext next(err);
        setUpScrollRanges(next, canvas, horizontal, vertical);
    }

    PictureBox canvas;
    ScrollBar horizontal{Qt::Horizontal};
    ScrollBar vertical{Qt::Vertical};
    ErrObject err;
};

TEST_F(Viewport, TheRangesRunFromOneToTheCanvasSizeWithATenthAsTheLargeStep) {
    struct Case {
        int widthTwips, heightTwips;
        int largeHorizontal, largeVertical;
    };
    // The cases share one pair of bars, so each must replace the ranges of the one before. 32760
    // is the largest multiple of 15 that fits 16 bits.
    const Case cases[] = {
        {9660, 9675, 966, 968},  // 967.5 rounds to the even 968
        {9675, 9660, 968, 966},  // and so on the horizontal bar
        {645, 45, 64, 4},        // 64.5 and 4.5 round to the even 64 and 4
        {32760, 32760, 3276, 3276},
    };
    for (const Case& c : cases) {
        loadPictureOfOuterTwips(c.widthTwips, c.heightTwips);
        setUp();
        EXPECT_EQ(err.number(), 0);
        EXPECT_EQ(horizontal.min(), 1);
        EXPECT_EQ(horizontal.max(), c.widthTwips);
        EXPECT_EQ(vertical.min(), 1);
        EXPECT_EQ(vertical.max(), c.heightTwips);
        EXPECT_EQ(horizontal.largeChange(), c.largeHorizontal) << c.widthTwips;
        EXPECT_EQ(vertical.largeChange(), c.largeVertical) << c.heightTwips;
    }
}

TEST_F(Viewport, ACanvasTooWideForSixteenBitsKeepsTheOldMaxAndItsStep) {
    horizontal.setMax(9665);
    loadPictureOfOuterTwips(32775, 9660);
    setUp();
    // The settings that succeed afterwards do not clear the number.
    EXPECT_EQ(err.number(), kOverflow);
    EXPECT_EQ(horizontal.max(), 9665);
    EXPECT_EQ(horizontal.largeChange(), 966) << "the old Max divided: 966.5 to the even 966";
    EXPECT_EQ(vertical.max(), 9660) << "the height still sets its own range";
    EXPECT_EQ(vertical.largeChange(), 966);
    EXPECT_EQ(horizontal.min(), 1);
}

TEST_F(Viewport, AStepBelowOneIsRefusedAndTheOldStepKept) {
    horizontal.setMax(4);
    horizontal.setLargeChange(7);
    loadPictureOfOuterTwips(33000, 33000);
    setUp();
    // The step would be 4 / 10, rounded to 0. Both maxima overflow too, so seeing this number last
    // means the horizontal step is set after both of them.
    EXPECT_EQ(err.number(), kInvalidPropertyValue) << "the last failure is the one that shows";
    EXPECT_EQ(horizontal.largeChange(), 7);
    EXPECT_EQ(vertical.max(), 32767);
}

TEST_F(Viewport, EachChangeOfABarPutsTheCanvasAtMinusItsValue) {
    loadPictureOfOuterTwips(9660, 9660);
    setUp();
    horizontal.setValue(300);
    EXPECT_EQ(canvas.left(), -300);
    EXPECT_EQ(canvas.pos().x(), -20);
    vertical.setValue(vertical.max());
    EXPECT_EQ(canvas.top(), -9660);
    // The top is at -9660 / 15 = -644 and the canvas is 644 pixels high, so its last row is -1.
    EXPECT_LE(canvas.geometry().bottom(), 0) << "at the far end the frame shows no canvas";
}

TEST_F(Viewport, TheCanvasFollowsTheThumbWhileItIsDragged) {
    horizontal.resize(377, 17);
    horizontal.setMax(9660);
    horizontal.setLargeChange(966);
    horizontal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&horizontal, kPatienceMs));
    const QPoint thumb(24, 8);
    QTest::mousePress(&horizontal, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(&horizontal, thumb + QPoint(100, 0));
    // This confirms that the press took hold of the thumb and not the groove beside it.
    ASSERT_TRUE(horizontal.isSliderDown());
    EXPECT_GT(horizontal.value(), 0);
    EXPECT_EQ(canvas.left(), -horizontal.value()) << "before the button is released";
    QTest::mouseRelease(&horizontal, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(100, 0));
    EXPECT_EQ(canvas.left(), -horizontal.value());
}

}  // namespace
}  // namespace lumbra
