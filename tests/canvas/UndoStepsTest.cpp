// What makes a step of the history and what drops the steps undone: a press that draws nothing is no step
// at all, and a change of the whole canvas (a new picture, an erasing) is a new step like any drawing.
#include <gtest/gtest.h>

#include "canvas/PictureBox.h"
#include "support/CanvasExpectations.h"

namespace lumbra {
namespace {

Picture plain(int width, int height, std::uint32_t colour) { return Picture(Surface(width, height, colour)); }

TEST(UndoSteps, APressThatDrawsNothingLeavesTheDrawingBeforeItToBeUndone) {
    PictureBox canvas;
    canvas.setSizeTwips(600, 600);
    const Surface blank = canvas.surface();
    canvas.line(2, 2, 30, 30);
    canvas.openStep();
    canvas.closeStep();
    ASSERT_TRUE(canvas.canUndo());
    canvas.undo();
    EXPECT_TRUE(sameImage(canvas.surface(), blank));
    EXPECT_FALSE(canvas.canUndo());
}

TEST(UndoSteps, AChangeOfTheWholeCanvasDropsWhatWasUndone) {
    struct Case {
        const char* name;
        void (*change)(PictureBox&);
    };
    const Case cases[] = {
        {"a new picture", [](PictureBox& canvas) { canvas.setPicture(plain(20, 10, 0xFF123456)); }},
        {"an erasing", [](PictureBox& canvas) { canvas.cls(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureBox canvas;
        canvas.setSizeTwips(600, 600);
        canvas.line(2, 2, 30, 30);
        canvas.line(2, 30, 30, 2);
        canvas.undo();
        ASSERT_TRUE(canvas.canRedo());
        c.change(canvas);
        EXPECT_FALSE(canvas.canRedo());
        const Surface changed = canvas.surface();
        EXPECT_FALSE(canvas.redo());
        EXPECT_TRUE(sameImage(canvas.surface(), changed)) << "a redo has nothing to bring back";
    }
}

}  // namespace
}  // namespace lumbra
