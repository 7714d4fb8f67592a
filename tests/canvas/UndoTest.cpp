#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "canvas/PictureBox.h"
#include "support/CanvasExpectations.h"

namespace lumbra {
namespace {

Picture gradient(int width, int height, std::uint32_t alpha = 0xFF) {
    Surface pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixel(x, y, alpha << 24 | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 5));
    return Picture(std::move(pixels));
}

// One random change of the canvas: a drawing call in any mode and width, an erasing, or a new picture.
void randomChange(PictureBox& canvas, std::mt19937& random) {
    const auto coordinate = [&](int limit) { return float(int(random() % std::uint32_t(limit + 40)) - 20); };
    canvas.setDrawMode(1 + int(random() % 16));
    canvas.setDrawWidth(1 + int(random() % 7));
    canvas.setFillStyle(int(random() % 2));
    canvas.setForeColor(Colour(random() & 0xFFFFFF));
    canvas.setFillColor(Colour(random() & 0xFFFFFF));
    const int w = canvas.surface().width(), h = canvas.surface().height();
    switch (random() % 9) {
        case 0:
            canvas.line(coordinate(w), coordinate(h), coordinate(w), coordinate(h), std::nullopt,
                        PictureBox::LineShape::Box);
            break;
        case 1:
            canvas.line(coordinate(w), coordinate(h), coordinate(w), coordinate(h), std::nullopt,
                        PictureBox::LineShape::FilledBox);
            break;
        case 2:
            canvas.circle(coordinate(w), coordinate(h), float(random() % 30));
            break;
        case 3:
            canvas.pset(coordinate(w), coordinate(h));
            break;
        case 4:
            canvas.cls();
            break;
        case 5:
            canvas.setPicture(random() % 2 ? gradient(30 + int(random() % 40), 20 + int(random() % 30))
                                           : gradient(50, 40, 0x80));
            break;
        default: {
            // A stroke: several joined segments, one step.
            canvas.openStep();
            float x = coordinate(w), y = coordinate(h);
            for (int i = 0; i < 5; ++i) {
                const float nx = coordinate(w), ny = coordinate(h);
                canvas.line(x, y, nx, ny);
                x = nx;
                y = ny;
            }
            canvas.closeStep();
        }
    }
}

bool sameImageAndSize(const Surface& a, const Surface& b) {
    return sameImage(a, b) && a.width() == b.width();
}

TEST(Undo, UndoingEveryStepGivesEachEarlierImageAndRedoingThemAllTheLastOne) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        PictureBox canvas;
        canvas.setSizeTwips(60 * 15, 45 * 15);
        // Each image the canvas showed, each different from the one before it.
        std::vector<Surface> images{canvas.surface()};
        canvas.setPicture(gradient(48, 36));
        images.push_back(canvas.surface());
        for (int change = 0; change < 40; ++change) {
            randomChange(canvas, random);
            if (!sameImageAndSize(canvas.surface(), images.back())) images.push_back(canvas.surface());
        }
        // Each undo goes back one change: to the image before it, or, for a change that showed nothing
        // (which may or may not be a step), to the same image. Nothing is skipped on the way to the start.
        std::size_t shown = images.size() - 1;
        for (int undo = 1; canvas.canUndo(); ++undo) {
            canvas.undo();
            if (shown > 0 && sameImageAndSize(canvas.surface(), images[shown - 1]))
                --shown;
            else
                ASSERT_TRUE(sameImageAndSize(canvas.surface(), images[shown]))
                    << "undo " << undo << " left image " << shown << " for neither it nor the one before";
        }
        EXPECT_EQ(shown, 0u) << "the start did not come back";
        // And each redo forward again, to the last image.
        for (int redo = 1; canvas.canRedo(); ++redo) {
            canvas.redo();
            if (shown + 1 < images.size() && sameImageAndSize(canvas.surface(), images[shown + 1]))
                ++shown;
            else
                ASSERT_TRUE(sameImageAndSize(canvas.surface(), images[shown]))
                    << "redo " << redo << " left image " << shown << " for neither it nor the one after";
        }
        EXPECT_EQ(shown, images.size() - 1) << "redo did not reach the end";
    }
}

TEST(Undo, EachStepUndoesExactlyBackToTheImageBeforeIt) {
    std::mt19937 random(99);
    PictureBox canvas;
    canvas.setSizeTwips(60 * 15, 45 * 15);
    for (int change = 0; change < 200; ++change) {
        const Surface before = canvas.surface();
        randomChange(canvas, random);
        const Surface after = canvas.surface();
        // A change that left the image as it was (a dot off the canvas, erasing nothing) may be no step.
        if (sameImageAndSize(after, before)) continue;
        canvas.undo();
        ASSERT_TRUE(sameImageAndSize(canvas.surface(), before)) << "change " << change;
        canvas.redo();
        ASSERT_TRUE(sameImage(canvas.surface(), after)) << "change " << change;
    }
}

TEST(Undo, ANewStepDropsWhatWasUndoneButAPressThatDrawsNothingDoesNot) {
    PictureBox canvas;
    canvas.setSizeTwips(600, 600);
    canvas.line(2, 2, 30, 30);
    canvas.line(2, 30, 30, 2);
    canvas.undo();
    ASSERT_TRUE(canvas.canRedo());
    canvas.openStep();
    canvas.closeStep();
    EXPECT_TRUE(canvas.canRedo()) << "an empty press is no step";
    canvas.pset(5, 5);
    EXPECT_FALSE(canvas.canRedo());
    EXPECT_TRUE(canvas.canUndo());
}

TEST(Undo, UndoingAPictureChangeBringsBackTheCanvasSize) {
    PictureBox canvas;
    canvas.setSizeTwips(5175, 5295);
    canvas.line(0, 0, 100, 100);
    const Surface drawn = canvas.surface();
    canvas.setPicture(gradient(20, 10));
    ASSERT_EQ(canvas.size(), QSize(22, 12));
    EXPECT_TRUE(canvas.undo()) << "the size changed back";
    EXPECT_EQ(canvas.size(), QSize(345, 353));
    EXPECT_TRUE(sameImage(canvas.surface(), drawn));
    EXPECT_TRUE(canvas.redo());
    EXPECT_EQ(canvas.size(), QSize(22, 12));
}

TEST(Undo, AStrokeOnAHugeCanvasKeepsOnlyTheTilesItTouched) {
    PictureBox canvas;
    canvas.setPicture(gradient(4000, 3000));
    const std::size_t beforeStroke = canvas.history().heldBytes();
    canvas.openStep();
    canvas.line(100, 100, 110, 100);
    canvas.line(110, 100, 110, 105);
    canvas.closeStep();
    const std::size_t tileBytes = std::size_t(UndoHistory::kTile) * UndoHistory::kTile * 4;
    EXPECT_GT(canvas.history().heldBytes(), beforeStroke);
    EXPECT_LE(canvas.history().heldBytes() - beforeStroke, 2 * tileBytes) << "not a copy of the canvas";
}

TEST(Undo, TheHistoryDropsItsOldestStepsBeyondItsBudgetButKeepsTheNewest) {
    UndoHistory history(3 * UndoHistory::kTile * UndoHistory::kTile * 4);
    Surface image(640, 640, 0xFF000000u);
    for (int stroke = 0; stroke < 10; ++stroke) {
        history.openDrawing();
        history.beforeDrawing(image, {stroke * 64, 0, 10, 10});
        history.closeDrawing();
    }
    EXPECT_LE(history.heldBytes(), std::size_t(3 * UndoHistory::kTile * UndoHistory::kTile * 4));
    CanvasContent content;
    int undone = 0;
    while (history.canUndo()) {
        history.undo(image, content);
        ++undone;
    }
    EXPECT_EQ(undone, 3);

    UndoHistory tiny(1);
    tiny.openDrawing();
    tiny.beforeDrawing(image, {0, 0, 640, 640});
    tiny.closeDrawing();
    EXPECT_TRUE(tiny.canUndo()) << "the newest step stays whatever its size";
}

// A step that mixes every kind of record: a copy-pen stroke saved in tiles, a box over many tiles (saved
// as one block, or kept as the call in a mode that xors), and a copy-pen line drawn across both.
TEST(Undo, ALargeBoxInAnyModeAmongOtherDrawingUndoesAndRedoesExactly) {
    for (const int mode : {6, 7, 10, 11, 13, 1, 9, 16}) {
        PictureBox canvas;
        canvas.setPicture(gradient(2000, 1000));
        canvas.setForeColor(Colour(0x3366CC));
        canvas.setFillColor(Colour(0xCC9900));
        canvas.setFillStyle(PictureBox::kSolid);
        canvas.line(5, 5, 60, 40);  // a step before, so that undo has something it must not touch
        const Surface before = canvas.surface();
        canvas.openStep();
        canvas.line(90, 40, 400, 300);
        canvas.setDrawMode(mode);
        canvas.line(100, 50, 1299, 849, std::nullopt, PictureBox::LineShape::FilledBox);
        canvas.line(1500, 900, 120, 60, std::nullopt, PictureBox::LineShape::Box);
        canvas.setDrawMode(13);
        canvas.line(0, 500, 1999, 520);
        canvas.closeStep();
        const Surface after = canvas.surface();
        canvas.undo();
        EXPECT_EQ(firstDifference(canvas.surface(), before), "") << "undo, mode " << mode;
        canvas.redo();
        EXPECT_EQ(firstDifference(canvas.surface(), after), "") << "redo, mode " << mode;
        canvas.undo();
        EXPECT_EQ(firstDifference(canvas.surface(), before), "") << "undo again, mode " << mode;
    }
}

TEST(Undo, ABoxOverManyTilesIsSavedAsOneBlockAndAnInvertAsItsCall) {
    PictureBox canvas;
    canvas.setPicture(gradient(2000, 1000));
    canvas.pset(1999, 999);  // the canvas's own copy of the picture, and the tile of one dot
    const std::size_t beforeBox = canvas.history().heldBytes();
    canvas.line(100, 50, 1299, 849, std::nullopt, PictureBox::LineShape::FilledBox);
    // The box reaches a pixel and a half past its corners: 98 to 1301 across, 48 to 851 down, which the
    // tiles of 32 round out to 96..1312 and 32..864: 1216 x 832 pixels of 4 bytes.
    EXPECT_EQ(canvas.history().heldBytes() - beforeBox, std::size_t(1216 * 832 * 4));

    const std::size_t beforeInvert = canvas.history().heldBytes();
    canvas.setDrawMode(6);
    canvas.line(0, 0, 1999, 999, std::nullopt, PictureBox::LineShape::FilledBox);
    EXPECT_LT(canvas.history().heldBytes() - beforeInvert, std::size_t(1024)) << "no pixels saved";
}

// The pictures here are made where they are assigned, so that the canvas and its history are all that
// hold them.
TEST(Undo, APictureSharedWithTheCanvasOrBetweenStepsCountsOnce) {
    constexpr std::size_t kPictureBytes = 200 * 100 * 4;  // 80,000
    constexpr std::size_t kTileBytes = 32 * 32 * 4;       // 4,096
    PictureBox canvas;
    canvas.setPicture(gradient(200, 100));
    EXPECT_EQ(canvas.history().heldBytes(), 0u) << "what the empty canvas had before";
    canvas.pset(1, 1);  // the drawing's image, a copy of the picture, and one tile saved
    EXPECT_EQ(canvas.history().heldBytes(), kTileBytes);
    // "Borrar": the step keeps the drawing's image; the picture, which the canvas shows again, costs
    // the history nothing.
    canvas.cls();
    EXPECT_EQ(canvas.history().heldBytes(), kTileBytes + kPictureBytes);
    // Another picture: now the history alone keeps the first one, in two steps, and counts it once.
    canvas.setPicture(gradient(100, 50));
    EXPECT_EQ(canvas.history().heldBytes(), kTileBytes + kPictureBytes + kPictureBytes);
    canvas.undo();
    EXPECT_EQ(canvas.history().heldBytes(), kTileBytes + kPictureBytes) << "the canvas shows it again";
}

}  // namespace
}  // namespace lumbra
