/*
 * Exercises the pen settings reached from the menus, shortcuts and palette: line width, inverting,
 * and colour. The tests trigger an action, then read the canvas properties and menu marks, and
 * some also draw to see the setting at work. Inverting is a toggle that changes both the pixels
 * already on the canvas and the draw mode for later shapes, so its tests depend on how many times
 * it was triggered and on what was drawn in between.
 */
#include <gtest/gtest.h>

#include "support/CanvasExpectations.h"
#include "support/MainWindowFixture.h"

namespace lumbra {
namespace {

class PenOptions : public MainWindowFixture {
protected:
    CanvasExpectations expect() const { return {*form->Picture2}; }
    // Items are numbered from 1 to 10, and index 0 is not read. The result is in ascending order,
    // so it can be compared with a literal list, and more than one mark would show up as extra
    // entries.
    std::vector<int> markedWidths() const {
        std::vector<int> marked;
        for (int index = 1; index <= 10; ++index)
            if (form->MnuTrazo[std::size_t(index)]->isChecked()) marked.push_back(index);
        return marked;
    }
    // The canvas as it stands, with every pixel of the box inverted.
    static Surface inverted(Surface image) {
        // The exclusive or flips the three colour bytes and leaves the top byte alone, and doing
        // it twice gives the original back. The image is taken by value, so the caller's copy
        // stays as it was.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, image.pixel(x, y) ^ 0xFFFFFFu);
        return image;
    }
};

TEST_F(PenOptions, NoWidthIsMarkedAtStartThoughTheWidthIsOne) {
    EXPECT_TRUE(markedWidths().empty());
    EXPECT_EQ(form->Picture2->drawWidth(), 1);
    EXPECT_FALSE(form->MnuInvertircolo->isChecked());
}

TEST_F(PenOptions, AWidthItemSetsTheWidthAndIsTheOnlyOneMarked) {
    // 10 comes twice in a row because choosing the marked item again must leave it marked rather
    // than toggle it off.
    for (int index : {5, 1, 10, 10, 3}) {
        form->MnuTrazo[std::size_t(index)]->trigger();
        EXPECT_EQ(form->Picture2->drawWidth(), index);
        EXPECT_EQ(markedWidths(), std::vector<int>{index});
    }
}

TEST_F(PenOptions, AnIndexOutsideTheItemsOnlyClearsTheMarks) {
    form->MnuTrazo[4]->trigger();
    // Called directly with an index past the last item. The mark on item 4 goes but the width
    // stays 4, so an empty list of marks does not mean that the width is back to 1.
    form->MnuTrazo_Click(11);
    EXPECT_TRUE(markedWidths().empty());
    EXPECT_EQ(form->Picture2->drawWidth(), 4);
}

TEST_F(PenOptions, WidthShortcutsRunFromCtrlF1ToCtrlF9AndCtrlF11ButNotCtrlF10) {
    // Starting from 5 rather than the initial width of 1 lets the ignored Ctrl+F10 show as an
    // unchanged 5.
    shortcut(Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(form->Picture2->drawWidth(), 5);
    shortcut(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(form->Picture2->drawWidth(), 5);
    shortcut(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(form->Picture2->drawWidth(), 10);
    EXPECT_EQ(markedWidths(), std::vector<int>{10});
}

TEST_F(PenOptions, AWideStrokeIsDrawnWithTheChosenWidth) {
    form->MnuTrazo[5]->trigger();
    drag({{20, 20}, {80, 30}});
    Surface expected = expect().blank();
    expected.line(20, 20, 80, 30, expect().penOf(5));
    EXPECT_EQ(firstDifference(form->Picture2->surface(), expected), "");
}

TEST_F(PenOptions, InvertingOnAndOffRestoresTheCanvasAndLeavesCopyPen) {
    drag({{10, 10}, {200, 120}});
    const Surface before = form->Picture2->surface();
    form->MnuInvertircolo->trigger();
    EXPECT_TRUE(form->MnuInvertircolo->isChecked()) << "the mark flips once per click";
    // Mode 6 stays in force for as long as the item is marked, so shapes drawn meanwhile invert
    // too. Switching off inverts the canvas once more and sets mode 13.
    EXPECT_EQ(form->Picture2->drawMode(), 6);
    EXPECT_EQ(firstDifference(form->Picture2->surface(), inverted(before)), "");
    form->MnuInvertircolo->trigger();
    EXPECT_FALSE(form->MnuInvertircolo->isChecked());
    EXPECT_EQ(form->Picture2->drawMode(), 13);
    EXPECT_EQ(firstDifference(form->Picture2->surface(), before), "");
}

TEST_F(PenOptions, ShapesDrawnWhileInvertingInvertTheirPixelsAndComeOutInvertedAgain) {
    click(form->Command[6]);
    form->MnuInvertircolo->trigger();
    drag({{30, 30}, {60, 50}});
    form->MnuInvertircolo->trigger();
    // Off again: the canvas is back, but for the box, which was inverted once more while the mode was on.
    Surface expected = expect().blank();
    // Inside the box a pixel is flipped three times (on, box, off) and ends inverted; outside it
    // is flipped twice and ends as it began. One box in mode 6 on a blank surface gives the same
    // picture.
    expected.box(30, 30, 60, 50, expect().penOf(1, 6).filledWithPen());
    EXPECT_EQ(firstDifference(form->Picture2->surface(), expected), "");
}

TEST_F(PenOptions, InvertOffAfterTheNotXorCircleLeavesCopyPen) {
    // Button 2 leaves mode 10 behind. Switching inverting off sets 13 outright instead of going
    // back to the mode that was in force before.
    click(form->Command[2]);
    form->MnuInvertircolo->trigger();
    form->MnuInvertircolo->trigger();
    EXPECT_EQ(form->Picture2->drawMode(), 13);
}

TEST_F(PenOptions, ThePaletteButtonAndTheMenuItemShareOneMark) {
    // Each pair switches on with the palette button and off by another route, the shortcut and
    // then the menu item. That makes four inversions, an even number, so the canvas must end
    // blank.
    click(form->Command[4]);
    EXPECT_TRUE(form->MnuInvertircolo->isChecked());
    shortcut(Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(form->MnuInvertircolo->isChecked());
    click(form->Command[4]);
    form->MnuInvertircolo->trigger();
    EXPECT_FALSE(form->MnuInvertircolo->isChecked());
    EXPECT_EQ(firstDifference(form->Picture2->surface(), expect().blank()), "");
}

TEST_F(PenOptions, TheInvertedBoxIsSizedByTheFrameInTwipsTakenAsPixels) {
    // A canvas far larger than the frame: the box runs from the origin to the corner (5415, 5535) and
    // no further.
    form->Picture2->setPicture(Picture(Surface(6000, 5600, 0xFFFFFFFFu)));
    form->MnuInvertircolo->trigger();
    const Surface& image = form->Picture2->surface();
    // The far corner belongs to the box: column 5415 and row 5535 are inverted, while column 5416
    // and row 5536 keep their white. The picture is just large enough to have pixels beyond both
    // edges.
    EXPECT_EQ(image.pixel(5415, 5535) & 0xFFFFFFu, 0x000000u);
    EXPECT_EQ(image.pixel(5416, 100) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(100, 5536) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(PenOptions, AChosenColourBecomesBothPenAndFill) {
    // The answer has to be queued before the action is triggered, since the dialog is answered
    // during that call.
    desktop.dialogs.answers.push_back(Colour::rgb(200, 30, 40));
    form->MnuModificacolores->trigger();
    ASSERT_EQ(desktop.dialogs.colourCalls.size(), 1u);
    EXPECT_EQ(desktop.dialogs.colourCalls[0].initial, Colour(0));
    EXPECT_EQ(form->Picture2->foreColor(), Colour::rgb(200, 30, 40));
    EXPECT_EQ(form->Picture2->fillColor(), Colour::rgb(200, 30, 40));
}

TEST_F(PenOptions, CancellingTheColourDialogKeepsBothColours) {
    desktop.dialogs.answers.push_back(ScriptedDialogPort::Cancel{});
    form->MnuModificacolores->trigger();
    // These are the starting values, and they differ in kind: the pen holds a system colour, the
    // fill a plain 0. Cancelling must also pass without a message box.
    EXPECT_EQ(form->Picture2->foreColor(), Colour::system(Colour::kWindowText));
    EXPECT_EQ(form->Picture2->fillColor(), Colour(0));
    EXPECT_TRUE(desktop.messages.calls.empty());
}

}  // namespace
}  // namespace lumbra
