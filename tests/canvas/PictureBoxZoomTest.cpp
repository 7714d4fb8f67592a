/*
 * These tests set a zoom level on a PictureBox and check what the widget paints, how large it is,
 * where it sits and which pixel a press reports. The fixture puts the canvas in a shown frame, and
 * shown() reads the painted result back with the border cut off, so screen pixel (0, 0) is the
 * picture's first. Tests set a picture and a level, in either order, then compare that reading
 * with colours worked out by hand. The image itself stays at full size whatever the level; only
 * its display is scaled.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "canvas/PictureBox.h"
#include "support/CanvasExpectations.h"

namespace lumbra {
namespace {

// A canvas in a frame of its own, as the window holds it; shown, so that what it paints can be read back.
class PictureBoxZoom : public testing::Test {
protected:
    // The canvas starts at 5175 x 5295 twips, which at 15 twips a pixel is 345 x 353, larger than
    // the frame around it.
    PictureBoxZoom() : canvas(&frame) {
        frame.resize(200, 150);
        canvas.setSizeTwips(5175, 5295);
        canvas.setLeft(0);
        canvas.setTop(0);
        frame.show();
    }
    // What the canvas shows, drawing area only: the screen pixel (x, y) past the border.
    QImage shown() {
        // The fixed format makes pixel() independent of the screen's own format. It fills the
        // alpha byte, so the tests mask with 0xFFFFFF before comparing.
        return canvas.grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(QRect(QPoint(PictureBox::kBorder, PictureBox::kBorder), canvas.shownSize()));
    }

    // The frame must stay declared before the canvas. Members are destroyed in reverse order, so
    // the canvas leaves its parent first; otherwise the frame would delete a child that is also a
    // member.
    QWidget frame;
    PictureBox canvas;
};

// Nine colours, one a pixel, in a 3 x 3 picture.
Picture nineColours() {
    Surface pixels(3, 3);
    // Red tells the column and blue the row, so a swapped or shifted pixel shows up: pixel (2, 1)
    // is 0xFF600040.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            pixels.setPixel(x, y, 0xFF000000u | std::uint32_t(0x200000 * (x + 1) + 0x20 * (y + 1)));
    return Picture(std::move(pixels));
}

TEST_F(PictureBoxZoom, AtOneOrMoreEveryPixelIsACrispSquareBlock) {
    canvas.setPicture(nineColours());
    for (const int factor : {1, 2, 4, 32}) {
        canvas.setZoom(ZoomLevel::times(factor));
        EXPECT_EQ(canvas.size(), QSize(3 * factor + 2, 3 * factor + 2)) << factor;
        const QImage view = shown();
        // The loops below take their bounds from the view, so a wrong size has to stop the test
        // here; an empty view would pass them unseen.
        ASSERT_EQ(view.size(), QSize(3 * factor, 3 * factor));
        // Integer division gives the source pixel: at factor 4, screen column 7 belongs to column
        // 1, red 0x40. A smoothed edge between two blocks would fail.
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x)
                ASSERT_EQ(view.pixel(x, y) & 0xFFFFFFu,
                          0x200000u * std::uint32_t(x / factor + 1) + 0x20u * std::uint32_t(y / factor + 1))
                    << "zoom " << factor << " at " << x << "," << y;
    }
}

TEST_F(PictureBoxZoom, BelowOneEachScreenPixelIsTheAverageOfThePixelsItCovers) {
    // 8 x 8 in blocks of 4: the left half black, the right white, so that a quarter shows exactly that and a
    // sample of one pixel would show something else at the odd places.
    Surface pixels(8, 8, 0xFF000000u);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) pixels.setPixel(x, y, 0xFFFFFFFFu);
    pixels.setPixel(0, 0, 0xFF404040u);  // one pixel of sixteen: the block's mean is 4
    canvas.setPicture(Picture(std::move(pixels)));
    canvas.setZoom(ZoomLevel::over(4));
    const QImage view = shown();
    // Taking only pixel (0, 0) for the first block would give 0x404040, not 64 / 16 = 4.
    ASSERT_EQ(view.size(), QSize(2, 2));
    EXPECT_EQ(view.pixel(0, 0) & 0xFFFFFFu, 0x040404u);
    EXPECT_EQ(view.pixel(1, 0) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(view.pixel(0, 1) & 0xFFFFFFu, 0x000000u);
}

TEST_F(PictureBoxZoom, TheFittingLevelShowsAnOddPictureWholeAndFollowsTheNextPicture) {
    frame.resize(5, 5);  // three pixels inside the border
    Surface pixels(7, 5, 0xFF000000u);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) pixels.setPixel(x, y, 0xFF3C3C3Cu);
    canvas.setPicture(Picture(std::move(pixels)));
    canvas.zoomToFit();
    // The width decides, since 3/7 is less than 3/5. The height is then 5 * 3/7 = 2.14, shown as 2
    // pixels.
    EXPECT_DOUBLE_EQ(canvas.zoom().factor(), 3.0 / 7);
    const QImage view = shown();
    ASSERT_EQ(view.size(), QSize(3, 2));
    EXPECT_EQ(view.pixel(0, 0) & 0xFFFFFFu, 0x3C3C3Cu) << "columns 0-2";
    // Columns go whole to one screen pixel: column c to the whole part of c * 3 / 7, so 0-2, 3-4
    // and 5-6. Sharing column 2 by area would leave some grey here.
    EXPECT_EQ(view.pixel(1, 1) & 0xFFFFFFu, 0x000000u) << "columns 3-4";
    canvas.setPicture(nineColours());
    EXPECT_DOUBLE_EQ(canvas.zoom().factor(), 1.0) << "fitted again: three pixels fit three";
}

TEST_F(PictureBoxZoom, TheImageTheTwipsAndThePlaceInTwipsAreTheCanvasOwnAtEveryLevel) {
    canvas.setPicture(nineColours());
    const Surface before = canvas.surface();
    // In pixels this is -2, so the expected x is -8 at four times, -1 at a half and -2 at one.
    canvas.setLeft(-30);
    for (const ZoomLevel level : {ZoomLevel::times(4), ZoomLevel::over(2), ZoomLevel::times(1)}) {
        canvas.setZoom(level);
        // The twips count the unzoomed picture and its border: (3 + 2) * 15 = 75.
        EXPECT_EQ(canvas.widthTwips(), 75);
        EXPECT_EQ(canvas.heightTwips(), 75);
        EXPECT_EQ(canvas.left(), -30);
        EXPECT_EQ(canvas.x(), int(-2 * level.factor())) << "the level times the place in pixels";
        EXPECT_TRUE(sameImage(canvas.surface(), before));
    }
}

TEST_F(PictureBoxZoom, ThePointerLandsOnThePixelUnderItAtEveryLevel) {
    canvas.setPicture(Picture(Surface(64, 64, 0xFFFFFFFFu)));
    std::vector<QPointF> pressed;
    QObject::connect(&canvas, &PictureBox::mouseDown,
                     [&](int, int, float x, float y) { pressed.emplace_back(x, y); });
    struct Case {
        ZoomLevel level;
        QPoint screen;  // past the border
        QPointF pixel;
    };
    // Enlarged, the screen place is divided and rounded down: 43 / 4 gives 10. Reduced, it is
    // multiplied, which gives the first pixel of the block: 5 * 2 = 10.
    const Case cases[] = {
        {ZoomLevel::times(1), {5, 7}, {5, 7}},  {ZoomLevel::times(2), {11, 6}, {5, 3}},
        {ZoomLevel::times(4), {3, 4}, {0, 1}},  {ZoomLevel::times(4), {43, 40}, {10, 10}},
        {ZoomLevel::over(2), {5, 7}, {10, 14}}, {ZoomLevel::over(4), {2, 3}, {8, 12}},
    };
    for (const Case& c : cases) {
        canvas.setZoom(c.level);
        pressed.clear();
        QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier,
                          c.screen + QPoint(PictureBox::kBorder, PictureBox::kBorder));
        // The release ends the press before the level changes, so the next case starts with no
        // button held.
        QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier,
                            c.screen + QPoint(PictureBox::kBorder, PictureBox::kBorder));
        ASSERT_EQ(pressed.size(), 1u);
        EXPECT_EQ(pressed[0], c.pixel) << c.level.factor() << " at " << c.screen.x() << "," << c.screen.y();
    }
}

TEST_F(PictureBoxZoom, ADrawingShowsAtTheLevelAtOnce) {
    canvas.setPicture(Picture(Surface(16, 16, 0xFFFFFFFFu)));
    canvas.setZoom(ZoomLevel::over(2));
    // This reading paints the canvas once at the reduced level, so the drawing that follows has to
    // renew a view already shown.
    ASSERT_EQ(shown().pixel(2, 2) & 0xFFFFFFu, 0xFFFFFFu);
    canvas.setForeColor(Colour(0));
    canvas.line(4, 4, 6, 4, Colour(0), PictureBox::LineShape::FilledBox);  // a 3 x 1 box at 4..6
    const QImage view = shown();
    EXPECT_EQ(view.pixel(2, 2) & 0xFFFFFFu, 0x808080u) << "pixels 4 and 5 of row 4, black, over four";
    EXPECT_EQ(view.pixel(3, 2) & 0xFFFFFFu, 0xBFBFBFu) << "pixel 6 of row 4 among four: 191.25";
}

}  // namespace
}  // namespace lumbra
