/*
 * Drives a canvas through its public calls and compares the surface it ends up with against pixels
 * worked out by hand, or against the same shapes drawn straight on a Surface. The fixture builds a
 * fresh canvas for each test, so no state passes between them. Within a test the order counts:
 * setting a picture, drawing and erasing each add a step that later undo and redo calls walk
 * through. Colours come in two byte orders: Colour(0x0000FF) is red, while a surface pixel holds
 * red in the byte below the top one.
 */
#include "canvas/PictureBox.h"

#include <gtest/gtest.h>

#include <QTest>
#include <set>

#include "runtime/RuntimeError.h"
#include "support/CanvasExpectations.h"

namespace lumbra {
namespace {

class PictureBoxTest : public testing::Test {
protected:
    // At 15 twips to a pixel and a border of one pixel on each side, the image is 5175 / 15 - 2 =
    // 343 by 5295 / 15 - 2 = 351 pixels.
    PictureBoxTest() { canvas.setSizeTwips(5175, 5295); }
    CanvasExpectations expect() const { return {canvas}; }
    PictureBox canvas;
};

// Fully opaque, which the sharing test needs. An even x + y gives 0xA0B0C0, so (0, 0) is light and
// (1, 0) dark.
Picture checkerboard(int width, int height) {
    Surface pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.setPixel(x, y, (x + y) % 2 ? 0xFF102030u : 0xFFA0B0C0u);
    return Picture(std::move(pixels));
}

TEST_F(PictureBoxTest, APictureDiscardsTheDrawingAndSizesTheCanvasWithItsBorder) {
    canvas.line(0, 0, 100, 100);
    canvas.setPicture(checkerboard(642, 20));
    // (642 + 2) * 15 = 9660 and (20 + 2) * 15 = 330, the 2 being the border's pixels.
    EXPECT_EQ(canvas.widthTwips(), 9660);
    EXPECT_EQ(canvas.heightTwips(), 330);
    EXPECT_EQ(canvas.surface().pixel(0, 0) & 0xFFFFFFu, 0xA0B0C0u);
    EXPECT_EQ(canvas.surface().pixel(1, 0) & 0xFFFFFFu, 0x102030u);
}

TEST_F(PictureBoxTest, ClsErasesTheDrawingAndKeepsThePicture) {
    canvas.setPicture(checkerboard(50, 40));
    const Surface picture = canvas.surface();
    canvas.line(0, 0, 49, 39);
    canvas.circle(20, 20, 10);
    canvas.cls();
    EXPECT_TRUE(sameImage(canvas.surface(), picture));
}

TEST_F(PictureBoxTest, AnOpaquePictureIsTheImageUntilTheFirstDrawingCopiesItOnce) {
    const Picture picture = checkerboard(64, 48);
    canvas.setPicture(picture);
    ASSERT_TRUE(canvas.sharesPicturePixels());
    EXPECT_EQ(canvas.surface().bits(), picture.pixels().bits()) << "one copy in memory";

    canvas.line(0, 0, 63, 47);
    ASSERT_FALSE(canvas.sharesPicturePixels());
    // Remembered so that the comparison after the circle and the point can tell whether they went
    // into this same copy.
    const std::uint32_t* copy = canvas.surface().bits();
    EXPECT_NE(copy, picture.pixels().bits());
    EXPECT_EQ(picture.pixels().pixel(0, 0), 0xFFA0B0C0u) << "drawing never reaches the picture";
    canvas.circle(30, 20, 9);
    canvas.pset(5, 40);
    EXPECT_EQ(canvas.surface().bits(), copy) << "copied on the first drawing only";

    canvas.cls();
    EXPECT_TRUE(canvas.sharesPicturePixels()) << "the drawing goes to the history, the picture is the image";
    EXPECT_TRUE(sameImage(canvas.surface(), picture.pixels())) << "Cls restores the picture exactly";
}

// A recording that inverts its top row, so that what it leaves depends on what it was played on.
class TopRowInversion : public RecordedDrawing {
    void playOnto(Surface& target) const override {
        // Flips the three colour bytes and leaves the top byte alone. A second play on the same
        // pixels would flip them back, so it would show in the image too, not only in the count.
        for (int x = 0; x < target.width(); ++x) target.setPixel(x, 0, target.pixel(x, 0) ^ 0xFFFFFFu);
    }
};

TEST_F(PictureBoxTest, ARecordingPlaysOnceAndErasingRestoresWhatItLeftWithoutPlayingIt) {
    const auto recording = std::make_shared<TopRowInversion>();
    // The background must be red before the picture arrives, because the recording is played onto
    // it: row 0 becomes 0xFF0000 ^ 0xFFFFFF = 0x00FFFF.
    canvas.setBackColor(Colour(0x0000FF));  // red, as the program writes colours
    canvas.setPicture(Picture(recording, 6, 4));
    ASSERT_EQ(recording->plays(), 1);
    EXPECT_EQ(canvas.surface().pixel(0, 0) & 0xFFFFFFu, 0x00FFFFu) << "inverted red: it met the background";
    EXPECT_EQ(canvas.surface().pixel(0, 1) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_TRUE(canvas.sharesPicturePixels()) << "the played pixels are the image until drawn on";
    const Surface opened = canvas.surface();

    for (int round = 0; round < 3; ++round) {
        canvas.line(0, 0, 5, 3);
        canvas.cls();
        EXPECT_TRUE(sameImage(canvas.surface(), opened)) << "round " << round;
    }
    // Takes back the last erasing and repeats it, so the canvas shows the plain picture again.
    canvas.undo();
    canvas.redo();
    canvas.setBackColor(Colour(0x0000FF));
    EXPECT_EQ(recording->plays(), 1) << "erasing, undoing and the same background never play it again";

    // Green, which reads the same in both byte orders; inverted in row 0 it is 0xFF00FF.
    canvas.setBackColor(Colour(0x00FF00));
    EXPECT_EQ(recording->plays(), 2) << "another background: played on it";
    EXPECT_EQ(canvas.surface().pixel(0, 0) & 0xFFFFFFu, 0xFF00FFu);
    EXPECT_EQ(canvas.surface().pixel(0, 1) & 0xFFFFFFu, 0x00FF00u);
}

// Opaque pixels that differ from place to place, so that a page showing the wrong pixels shows.
using Pattern = std::uint32_t (*)(int x, int y);
// No two pixels of a 2048 square share a value: 7919 is prime and larger than any x, and the
// greatest sum, 2047 * 8050 = 16478350, is below 2^24, so the mask cuts nothing off.
std::uint32_t firstPattern(int x, int y) {
    return 0xFF000000u | (std::uint32_t(x * 131 + y * 7919) & 0xFFFFFFu);
}
// The products are taken before the exclusive or: (1, 1) gives 37 ^ 613 = 576.
std::uint32_t secondPattern(int x, int y) {
    return 0xFF000000u | (std::uint32_t(x * 37 ^ y * 613) & 0xFFFFFFu);
}

Surface patterned(int side, Pattern pattern) {
    // The loop writes every pixel, so nothing rests on what the unfilled memory held.
    Surface pixels = Surface::unfilled(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) pixels.setPixel(x, y, pattern(x, y));
    return pixels;
}

// A box spanning both corners, worked out pixel by pixel: the pen colour, or each pixel inverted.
struct DrawnBox {
    // Both ends are included: a box from (10, 10) to (20, 2000) has 11 columns and 1991 rows.
    int left, top, right, bottom;
    bool inverted;
    void drawOn(PictureBox& canvas) const {
        // Each box sets its own mode, since the canvas keeps the one set last. Inverting pays no
        // heed to the colour passed below; copy pen writes it.
        canvas.setDrawMode(inverted ? 6 : 13);
        canvas.line(float(left), float(top), float(right), float(bottom), Colour::rgb(0x12, 0x34, 0x56),
                    PictureBox::LineShape::FilledBox);
    }
    // Sets the pixels one by one instead of calling the Surface's shape routines, so a mistake in
    // those cannot hide in the expectation. Where boxes overlap, these calls must follow the order
    // of drawOn, as inverting depends on what is already there.
    void expectOn(Surface& image) const {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                image.setPixel(x, y, inverted ? image.pixel(x, y) ^ 0xFFFFFFu : 0x123456u);
    }
};

// A big picture's memory is shared with the canvas's image, which copies only the pages it writes:
// nothing drawn, undone, redone, erased or opened after may show where it should not.
TEST_F(PictureBoxTest, ABigSharedPictureShowsExactlyWhatItShouldThroughDrawingUndoRedoClsAndTheNextPicture) {
    constexpr int kSide = 2048;  // 16 MB, memory that copies share
    const Surface first = patterned(kSide, firstPattern), second = patterned(kSide, secondPattern);
    // Worked out afresh rather than copied from `first`: copies share memory, so a stray write
    // into the picture might otherwise change the reference along with it.
    const Picture picture(patterned(kSide, firstPattern));
    canvas.setPicture(picture);
    ASSERT_TRUE(canvas.sharesPicturePixels());

    // A row takes 2048 * 4 = 8192 bytes. The first box writes most of each row it crosses, the
    // second only 11 pixels a row, and the third just the last row, at the very end of the memory.
    const DrawnBox strokes[] = {
        {100, 200, 1900, 1200, true}, {10, 10, 20, 2000, false}, {0, 2047, 2047, 2047, true}};
    Surface drawn = first;
    for (const DrawnBox& box : strokes) {
        box.drawOn(canvas);
        box.expectOn(drawn);
    }
    EXPECT_EQ(firstDifference(canvas.surface(), drawn), "") << "drawn";
    EXPECT_EQ(firstDifference(picture.pixels(), first), "") << "the picture is as it was";

    // Each box is one step of the history, so there are as many undos as boxes.
    for (std::size_t i = 0; i < std::size(strokes); ++i) canvas.undo();
    EXPECT_EQ(firstDifference(canvas.surface(), first), "") << "all undone";
    for (std::size_t i = 0; i < std::size(strokes); ++i) canvas.redo();
    EXPECT_EQ(firstDifference(canvas.surface(), drawn), "") << "all redone";

    canvas.cls();
    EXPECT_EQ(firstDifference(canvas.surface(), first), "") << "erased";
    const DrawnBox afterCls{500, 500, 1500, 600, true};
    afterCls.drawOn(canvas);
    Surface drawnAfterCls = first;
    afterCls.expectOn(drawnAfterCls);
    EXPECT_EQ(firstDifference(canvas.surface(), drawnAfterCls), "") << "drawn after erasing";
    // The first undo takes back the box drawn after erasing, the second the erasing itself, which
    // brings the three strokes back.
    canvas.undo();
    canvas.undo();
    EXPECT_EQ(firstDifference(canvas.surface(), drawn), "") << "the erasing undone";
    canvas.redo();
    EXPECT_EQ(firstDifference(canvas.surface(), first), "") << "the erasing redone";

    // Another picture of the same size, whose memory may have been another's: only its own pixels show.
    canvas.setPicture(Picture(patterned(kSide, secondPattern)));
    EXPECT_EQ(firstDifference(canvas.surface(), second), "") << "the next picture";
    const DrawnBox onNext{0, 0, 2047, 3, true};
    onNext.drawOn(canvas);
    Surface drawnOnNext = second;
    onNext.expectOn(drawnOnNext);
    EXPECT_EQ(firstDifference(canvas.surface(), drawnOnNext), "") << "drawn on the next picture";
    // The first undo takes back the box, the second the change of picture. The erasing had been
    // redone before that change, so the first picture returns without its strokes.
    canvas.undo();
    canvas.undo();
    EXPECT_EQ(firstDifference(canvas.surface(), first), "") << "back to the first picture";
    EXPECT_EQ(firstDifference(picture.pixels(), first), "") << "the first picture is still as it was";
}

TEST_F(PictureBoxTest, ATranslucentPictureGetsAnImageOfItsOwnComposedOnTheBackground) {
    Surface pixels(3, 1);
    pixels.setPixel(0, 0, 0xFF112233u);
    pixels.setPixel(1, 0, 0x00445566u);
    pixels.setPixel(2, 0, 0x80FF0000u);
    canvas.setBackColor(Colour(0x0000FF));  // red, as the program writes colours
    canvas.setPicture(Picture(std::move(pixels)));
    // Pixels 1 and 2 are not opaque, so the picture's own memory cannot serve as the image.
    EXPECT_FALSE(canvas.sharesPicturePixels());
    EXPECT_EQ(canvas.surface().pixel(0, 0) & 0xFFFFFFu, 0x112233u);
    EXPECT_EQ(canvas.surface().pixel(1, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(canvas.surface().pixel(2, 0) & 0xFFFFFFu, 0xFF0000u) << "red over red";
}

// A big canvas's erased image may take the memory of an image that held a drawing before: it must show
// the picture and the background only, cropped on the right and with the margin below.
TEST_F(PictureBoxTest, ErasingABigCanvasShowsOnlyThePictureAlsoInTheMemoryOfAnOldDrawing) {
    constexpr int kWidth = 2100, kHeight = 2050;
    // With automatic sizing on, the picture would resize the canvas to its own 2600 by 1900. Off,
    // 500 columns are cropped and 150 rows of background remain below.
    canvas.setAutoSize(false);
    canvas.setSizeTwips(15 * (kWidth + 2), 15 * (kHeight + 2));
    canvas.setUndoBudget(1);  // each step lets go of the one before
    Surface pixels(2600, 1900);
    // The top byte, the opacity, runs from 0 to 255 every 256 columns, so the picture is blended
    // at every strength, fully transparent included.
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            pixels.setPixel(x, y, std::uint32_t(x % 256) << 24 | 0x8040C0u);
    canvas.setPicture(Picture(std::move(pixels)));
    ASSERT_FALSE(canvas.sharesPicturePixels());
    Surface expected = Surface::unfilled(kWidth, kHeight);
    composeOnBackground(canvas.picture(), expect().background(), expected);

    // Addresses only, to be compared and never followed: the memory behind them may have been let
    // go.
    std::set<const std::uint32_t*> drawnMemory;
    bool reused = false;
    for (int round = 0; round < 4; ++round) {
        // Green over the whole canvas, so any pixel that erasing failed to write would stand out.
        canvas.line(0, 0, kWidth - 1, kHeight - 1, Colour::rgb(0, 255, 0), PictureBox::LineShape::FilledBox);
        drawnMemory.insert(canvas.surface().bits());
        canvas.cls();
        reused = reused || drawnMemory.count(canvas.surface().bits()) > 0;
        ASSERT_EQ(firstDifference(canvas.surface(), expected), "") << "round " << round;
    }
    // Guards the test itself: without a reuse, the comparisons in the loop would say nothing about
    // old memory.
    EXPECT_TRUE(reused) << "an erased image took the memory of an image drawn on";
}

TEST_F(PictureBoxTest, AnEmptyPictureLeavesTheSizeAndOnlyTheBackground) {
    canvas.setPicture(checkerboard(50, 40));
    canvas.line(0, 0, 49, 39);
    canvas.setPicture(Picture());
    // Still the width of the 50-pixel picture before: (50 + 2) * 15 = 780.
    EXPECT_EQ(canvas.widthTwips(), 52 * 15);
    EXPECT_TRUE(sameImage(canvas.surface(), expect().blank()));
}

TEST_F(PictureBoxTest, TransparentPixelsShowTheBackground) {
    Surface pixels(2, 1);
    pixels.setPixel(0, 0, 0x00FF0000u);
    pixels.setPixel(1, 0, 0x80FF0000u);
    canvas.setBackColor(Colour::rgb(0, 0, 255));
    canvas.setPicture(Picture(std::move(pixels)));
    EXPECT_EQ(canvas.surface().pixel(0, 0) & 0xFFFFFFu, 0x0000FFu);
    // Opacity 0x80 is 128 of 255: red gives 128 = 0x80 and the blue behind it the remaining 127 =
    // 0x7F.
    EXPECT_EQ(canvas.surface().pixel(1, 0) & 0xFFFFFFu, 0x80007Fu);
}

TEST_F(PictureBoxTest, DrawingUsesTheCanvasPropertiesAndAnExplicitColourOverridesThePen) {
    canvas.setDrawWidth(3);
    canvas.setForeColor(Colour::rgb(255, 0, 0));
    canvas.pset(10, 10);
    canvas.pset(20, 10, Colour::rgb(0, 255, 0));
    Surface expected = expect().blank();
    // The same points drawn straight on a Surface, with the width set above and 13, the draw mode
    // of a canvas on which none has been set.
    expected.point(10, 10, ShapeStyle::solidPen(0xFF0000, 3, 13));
    expected.point(20, 10, ShapeStyle::solidPen(0x00FF00, 3, 13));
    EXPECT_EQ(firstDifference(canvas.surface(), expected), "");
}

TEST_F(PictureBoxTest, TheBoxInteriorTakesTheFillColourOnlyWhenTheFillIsSolid) {
    canvas.setFillColor(Colour::rgb(0, 0, 255));
    // The fill colour is set but the fill style is not yet solid, so this box stays hollow.
    canvas.line(5, 5, 30, 20, std::nullopt, PictureBox::LineShape::Box);
    canvas.setFillStyle(PictureBox::kSolid);
    canvas.line(40, 5, 60, 20, std::nullopt, PictureBox::LineShape::Box);
    canvas.circle(100, 50, 20);
    Surface expected = expect().blank();
    expected.box(5, 5, 30, 20, expect().penOf());
    expected.box(40, 5, 60, 20, expect().penOf().withFill(0x0000FF));
    expected.circle(100, 50, 20, expect().penOf().withFill(0x0000FF));
    EXPECT_EQ(firstDifference(canvas.surface(), expected), "");
}

TEST_F(PictureBoxTest, OutOfRangePropertyValuesAreRefusedAndTheOldValueKept) {
    struct Case {
        std::function<void()> set;
        std::function<int()> read;
        int kept;
    };
    // Nothing has been set before, so the values kept are those a new canvas starts with.
    const Case cases[] = {
        {[&] { canvas.setDrawMode(0); }, [&] { return canvas.drawMode(); }, 13},
        {[&] { canvas.setDrawMode(17); }, [&] { return canvas.drawMode(); }, 13},
        {[&] { canvas.setDrawWidth(0); }, [&] { return canvas.drawWidth(); }, 1},
        {[&] { canvas.setFillStyle(2); }, [&] { return canvas.fillStyle(); }, 1},
    };
    for (const Case& c : cases) {
        try {
            c.set();
            // Reached only when the setter did not throw. It records the failure without ending
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number, kInvalidPropertyValue);
        }
        EXPECT_EQ(c.read(), c.kept);
    }
}

TEST_F(PictureBoxTest, MouseEventsCarryButtonsShiftAndCanvasPixels) {
    std::vector<std::tuple<int, int, float, float>> downs, moves, ups;
    QObject::connect(&canvas, &PictureBox::mouseDown,
                     [&](int b, int s, float x, float y) { downs.emplace_back(b, s, x, y); });
    QObject::connect(&canvas, &PictureBox::mouseMove,
                     [&](int b, int s, float x, float y) { moves.emplace_back(b, s, x, y); });
    QObject::connect(&canvas, &PictureBox::mouseUp,
                     [&](int b, int s, float x, float y) { ups.emplace_back(b, s, x, y); });
    canvas.show();
    // The border takes one pixel off each coordinate: (11, 21) on the widget is (10, 20) on the
    // canvas. The right button arrives as 2, Shift with Control as 3, and Alt as 4.
    QTest::mousePress(&canvas, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(11, 21));
    QTest::mouseMove(&canvas, QPoint(31, 41));
    QTest::mouseRelease(&canvas, Qt::RightButton, Qt::AltModifier, QPoint(31, 41));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], std::make_tuple(2, 3, 10.0f, 20.0f));
    ASSERT_FALSE(moves.empty());
    // Only the last move is compared, so extra ones do no harm. The right button is still held,
    // hence 2, and the move passes no modifiers, hence 0.
    EXPECT_EQ(moves.back(), std::make_tuple(2, 0, 30.0f, 40.0f));
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0], std::make_tuple(2, 4, 30.0f, 40.0f));
}

}  // namespace
}  // namespace lumbra
