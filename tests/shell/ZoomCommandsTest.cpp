/*
 * Checks zooming of the canvas: the shortcuts, drawing, opening, fitting, the wheel and printing
 * at a zoom. Tests name canvas pixels, and shownAt turns them into widget points at the current
 * level, so the same stroke can be made at any zoom. Surfaces and scroll ranges are then compared
 * in the canvas's own units, which the zoom must not change.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWheelEvent>

#include "support/CanvasExpectations.h"
#include "support/MainWindowFixture.h"
#include "support/TestPictures.h"

namespace lumbra {
namespace {

class ZoomCommands : public MainWindowFixture {
protected:
    // The screen point, in the canvas widget, that shows the canvas pixel (x, y) at the zoom.
    QPoint shownAt(int x, int y) const {
        // The level is read at each call, so the same pixel gives a new point once the zoom has
        // changed. The border is added after scaling because it is not zoomed.
        const ZoomLevel level = form->Picture2->zoom();
        return {int(level.onScreen(x)) + PictureBox::kBorder, int(level.onScreen(y)) + PictureBox::kBorder};
    }
    // Presses at the first pixel, moves through the rest and releases at the last. At least one
    // pixel is needed, since the first is read without a check.
    void dragShown(std::initializer_list<QPoint> pixels) {
        const QPoint* points = pixels.begin();
        QTest::mousePress(form->Picture2, Qt::LeftButton, Qt::NoModifier,
                          shownAt(points[0].x(), points[0].y()));
        for (std::size_t i = 1; i < pixels.size(); ++i)
            QTest::mouseMove(form->Picture2, shownAt(points[i].x(), points[i].y()));
        const QPoint last = points[pixels.size() - 1];
        QTest::mouseRelease(form->Picture2, Qt::LeftButton, Qt::NoModifier, shownAt(last.x(), last.y()));
    }
    QString pictureFile(int width, int height) {
        // The size is part of the name, so a test can make two pictures without the second
        // replacing the first.
        const QString path = folder.filePath(QStringLiteral("%1x%2.bmp").arg(width).arg(height));
        EXPECT_TRUE(patterned(width, height).save(path, "BMP"));
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(ZoomCommands, TheShortcutsStepInAndOutAndBackToActualSize) {
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        double factor;
    };
    // The steps build on each other: 2, 4, 8, back to 1, then 0.5, 0.25 and 1 again. The equals
    // key and the keypad's keys must work like plus and minus.
    const Step steps[] = {
        {Qt::Key_Plus, Qt::ControlModifier, 2},
        {Qt::Key_Equal, Qt::ControlModifier, 4},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 8},
        {Qt::Key_0, Qt::ControlModifier, 1},
        {Qt::Key_Minus, Qt::ControlModifier, 0.5},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 0.25},
        {Qt::Key_0, Qt::ControlModifier, 1},
    };
    for (const Step& step : steps) {
        shortcut(step.key, step.modifiers);
        EXPECT_DOUBLE_EQ(form->Picture2->zoom().factor(), step.factor)
            << QKeySequence(step.key).toString().toStdString();
    }
}

TEST_F(ZoomCommands, ADrawingLandsOnThePixelsItWouldAtActualSize) {
    // Every coordinate is a multiple of 8, so halving loses nothing: 40 shows at 20 plus the
    // border and comes back as 40.
    const QPoint stroke[] = {{8, 8}, {40, 8}, {40, 32}, {16, 48}};
    for (const ZoomLevel level : {ZoomLevel::over(2), ZoomLevel::times(2), ZoomLevel::times(4)}) {
        // Starts each level on an empty canvas, since the expected image is drawn on a blank one.
        form->MnuNuevo->trigger();
        form->Picture2->setZoom(level);
        dragShown({stroke[0], stroke[1], stroke[2], stroke[3]});
        Surface expected = CanvasExpectations{*form->Picture2}.blank();
        // Four points make three segments, drawn straight onto the surface in canvas pixels with
        // the canvas's own pen and no zoom.
        for (int i = 0; i + 1 < 4; ++i)
            expected.line(float(stroke[i].x()), float(stroke[i].y()), float(stroke[i + 1].x()),
                          float(stroke[i + 1].y()), CanvasExpectations{*form->Picture2}.penOf());
        EXPECT_EQ(firstDifference(form->Picture2->surface(), expected), "") << level.factor();
    }
}

TEST_F(ZoomCommands, TheZoomIsNoStepToUndoAndRenamesNothing) {
    drag({{10, 10}, {30, 30}});
    const QString caption = form->windowTitle();
    // The size of the held history is compared after three zoom commands; a zoom stored as a step
    // would be expected to add to it.
    const std::size_t held = form->Picture2->history().heldBytes();
    form->MnuAmpliar->trigger();
    form->MnuAjustar->trigger();
    form->MnuTamanoreal->trigger();
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(form->Picture2->history().heldBytes(), held);
    // One undo takes back the stroke, and nothing may be left after it.
    form->MnuDeshacer->trigger();
    EXPECT_FALSE(form->MnuDeshacer->isEnabled()) << "the stroke was the only step";
}

TEST_F(ZoomCommands, OpeningKeepsTheChosenLevelAndAFittedCanvasFitsTheNextPicture) {
    const QString big = pictureFile(1200, 900);
    form->Picture2->setZoom(ZoomLevel::times(2));
    desktop.dialogs.answers.push_back(big);
    form->MnuAbrir->trigger();
    EXPECT_DOUBLE_EQ(form->Picture2->zoom().factor(), 2);
    form->MnuAjustar->trigger();
    const QSize frame = form->Picture1->clientArea()->size();
    EXPECT_LE(form->Picture2->width(), frame.width());
    EXPECT_LE(form->Picture2->height(), frame.height());
    EXPECT_EQ(form->Picture2->pos(), QPoint(0, 0)) << "shown whole, from the frame's corner";
    // (1200 + 2) * 15 = 18030, the same range as at actual size, though the canvas is now shown
    // smaller.
    EXPECT_EQ(form->HScroll1->max(), 18030) << "the bars keep the canvas's own twips";
    // This picture is tall where the first was wide, so the earlier fitted level would not do.
    // Fitting is not asked for again and must happen on opening.
    desktop.dialogs.answers.push_back(pictureFile(300, 2400));
    form->MnuAbrir->trigger();
    EXPECT_LE(form->Picture2->height(), frame.height()) << "fitted again";
}

TEST_F(ZoomCommands, CtrlAndTheWheelZoomAboutThePixelUnderThePointer) {
    desktop.dialogs.answers.push_back(pictureFile(1200, 900));
    form->MnuAbrir->trigger();
    // The point is noted in the frame's coordinates before zooming, because the canvas itself
    // moves within the frame to hold the pixel still.
    const QPoint pointer = shownAt(100, 60);
    const QPoint inFrame = form->Picture2->mapToParent(pointer);
    QWheelEvent wheel(QPointF(pointer), form->Picture2->mapToGlobal(QPointF(pointer)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->Picture2, &wheel);
    EXPECT_DOUBLE_EQ(form->Picture2->zoom().factor(), 2);
    // Here shownAt uses the new level and mapToParent the new canvas position, so the two changes
    // must cancel out exactly.
    EXPECT_EQ(form->Picture2->mapToParent(shownAt(100, 60)), inFrame) << "the same pixel under the pointer";
}

TEST_F(ZoomCommands, PrintingPrintsTheWindowAsItShowsAtItsZoom) {
    desktop.dialogs.answers.push_back(pictureFile(300, 200));
    form->MnuAbrir->trigger();
    form->Picture2->setZoom(ZoomLevel::times(4));
    form->MnuImprimeimagen->trigger();
    ASSERT_EQ(desktop.printer.jobs.size(), 1u);
    const QImage& printed = desktop.printer.jobs[0].clientArea;
    // The printed image covers the whole client area, so the canvas's offset in it has to be added
    // to points given in canvas widget coordinates.
    const QPoint canvas = form->Picture2->mapTo(form->centralWidget(), QPoint(0, 0));
    // The patterned picture's red grows by one each pixel across: at four times, four printed pixels each.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(qRed(printed.pixel(canvas + shownAt(0, 2) + QPoint(x, 0))), x / 4) << x;
}

}  // namespace
}  // namespace lumbra
