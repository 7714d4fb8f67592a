/*
 * Sends synthetic mouse events to the canvas and compares its surface with one drawn directly
 * through `Surface` calls. A test clicks a palette button or keeps the starting freehand tool,
 * presses, moves and releases, then replays the drawing it expects on a blank surface. The anchor
 * (`InicioX`, `InicioY`) and the last point (`UltimoX`, `UltimoY`) in `form->stroke` link the
 * events. Several tests therefore send events out of their usual order, or call the handlers
 * directly, to pin down what those fields keep between strokes.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "support/CanvasExpectations.h"
#include "support/MainWindowFixture.h"

namespace lumbra {
namespace {

class MouseDrawing : public MainWindowFixture {
protected:
    CanvasExpectations expect() const { return {*form->Picture2}; }
    void expectCanvas(const Surface& expected) {
        EXPECT_EQ(firstDifference(form->Picture2->surface(), expected), "");
    }
    // A move that reaches the canvas with the left button held but with no press on it first.
    void strayMove(int x, int y) {
        // A move carries `Qt::NoButton` as its own button and lists the held ones separately, so
        // the handler sees the left button down although no press came before. `sendEvent`
        // delivers it before returning, so the canvas can be compared at once.
        QMouseEvent move(QEvent::MouseMove, QPointF(onCanvas(x, y)),
                         form->Picture2->mapToGlobal(QPointF(onCanvas(x, y))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(form->Picture2, &move);
    }
};

TEST_F(MouseDrawing, FreehandDrawsFromThePressThroughEachMove) {
    drag({{10, 10}, {40, 10}, {40, 30}, {20, 50}});
    Surface expected = expect().blank();
    expected.line(10, 10, 40, 10, expect().penOf());
    expected.line(40, 10, 40, 30, expect().penOf());
    expected.line(40, 30, 20, 50, expect().penOf());
    expectCanvas(expected);
    // The release zeroes the last point but leaves the anchor where the press put it. The tests of
    // a stray move and of a second release depend on these two outcomes.
    EXPECT_EQ(form->stroke.UltimoX, 0);
    EXPECT_EQ(form->stroke.UltimoY, 0);
    EXPECT_EQ(form->stroke.InicioX, 10);
    EXPECT_EQ(form->stroke.InicioY, 10);
}

TEST_F(MouseDrawing, APressAndReleaseWithoutMovingDrawNothing) {
    // Tools 1 and 3 draw on moves, so a press and release alone must leave nothing. The canvas
    // needs no clearing between the two, because the first must leave it blank.
    for (int tool : {1, 3}) {
        click(form->Command[std::size_t(tool)]);
        QTest::mousePress(form->Picture2, Qt::LeftButton, Qt::NoModifier, onCanvas(15, 15));
        QTest::mouseRelease(form->Picture2, Qt::LeftButton, Qt::NoModifier, onCanvas(15, 15));
        expectCanvas(expect().blank());
    }
}

TEST_F(MouseDrawing, PointsAreSetOnlyWhereMovesLand) {
    click(form->Command[3]);
    drag({{5, 5}, {20, 5}, {60, 5}, {61, 40}});
    Surface expected = expect().blank();
    // The press at (5, 5) is missing on purpose: four positions are dragged through, but only the
    // three reached by a move get a point.
    for (QPoint at : {QPoint(20, 5), QPoint(60, 5), QPoint(61, 40)})
        expected.point(at.x(), at.y(), expect().penOf());
    expectCanvas(expected);
}

TEST_F(MouseDrawing, AMoveWithMoreThanTheLeftButtonDrawsNothing) {
    QTest::mousePress(form->Picture2, Qt::LeftButton, Qt::NoModifier, onCanvas(10, 10));
    // With the right button down as well, the move no longer counts as a left-button move, so no
    // line runs from (10, 10) to (50, 50).
    QTest::mousePress(form->Picture2, Qt::RightButton, Qt::NoModifier, onCanvas(10, 10));
    QTest::mouseMove(form->Picture2, onCanvas(50, 50));
    expectCanvas(expect().blank());
}

TEST_F(MouseDrawing, ShapesAreDrawnOnReleaseOfAnyButtonAndFreehandOnlyWithTheLeft) {
    struct Case {
        int tool;
        Qt::MouseButton button;
        bool draws;
    };
    const Case cases[] = {
        {5, Qt::RightButton, true},   {7, Qt::MiddleButton, true}, {1, Qt::RightButton, false},
        {3, Qt::MiddleButton, false}, {6, Qt::LeftButton, true},
    };
    for (const Case& c : cases) {
        // Clearing first keeps one case's drawing from counting as the next one's. Only whether
        // something was drawn is compared here, not its geometry.
        form->Picture2->cls();
        click(form->Command[std::size_t(c.tool)]);
        drag({{20, 20}, {60, 20}, {60, 50}}, c.button);
        EXPECT_EQ(!sameImage(form->Picture2->surface(), expect().blank()), c.draws) << "tool " << c.tool;
    }
}

TEST_F(MouseDrawing, RectanglesRunFromTheAnchorToTheRelease) {
    click(form->Command[5]);
    // The release is up and to the left of the anchor, so the corners come in descending order,
    // (30, 40) to (5, 7). The second drag covers the ascending order.
    drag({{30, 40}, {5, 7}});
    Surface expected = expect().blank();
    expected.box(30, 40, 5, 7, expect().penOf());
    expectCanvas(expected);

    form->Picture2->cls();
    click(form->Command[6]);
    drag({{12, 13}, {30, 25}});
    expected = expect().blank();
    expected.box(12, 13, 30, 25, expect().penOf().filledWithPen());
    expectCanvas(expected);
}

TEST_F(MouseDrawing, ARectangleReleasedWhereItWasPressedIsOnePixel) {
    click(form->Command[5]);
    drag({{25, 25}, {25, 25}});
    Surface expected = expect().blank();
    // Written as a single pixel rather than with `box`, so that the expectation does not rest on
    // how `box` treats equal corners.
    expected.setPixel(25, 25, 0xFF000000u | expect().pen());
    expectCanvas(expected);
}

TEST_F(MouseDrawing, TheCircleRadiusIsTheHorizontalDistanceAlone) {
    click(form->Command[7]);
    // The release is 20 to the right and 90 below, and the radius is 20. The second drag goes
    // left, where 70 - 100 = -30 must still give a radius of 30.
    drag({{100, 100}, {120, 190}});
    Surface expected = expect().blank();
    expected.circle(100, 100, 20, expect().penOf());
    expectCanvas(expected);

    form->Picture2->cls();
    drag({{100, 100}, {70, 90}});
    expected = expect().blank();
    expected.circle(100, 100, 30, expect().penOf());
    expectCanvas(expected);
}

TEST_F(MouseDrawing, NoCircleWhenTheReleaseIsStraightAboveOrBelowTheAnchor) {
    click(form->Command[8]);
    // Both drags have a horizontal distance of 0, hence no radius: one moves 100 down, the other
    // ends on its anchor.
    drag({{50, 50}, {50, 150}});
    drag({{60, 60}, {60, 60}});
    expectCanvas(expect().blank());
}

TEST_F(MouseDrawing, FilledCirclesTakeTheFillColourInTheirButtonsMode) {
    click(form->Command[8]);
    drag({{80, 80}, {95, 80}});
    Surface expected = expect().blank();
    expected.circle(80, 80, 15, expect().penOf().withFill(0x000000));
    expectCanvas(expected);

    click(form->Command[2]);
    drag({{85, 80}, {100, 80}});
    // The second disc goes onto the same expected surface without clearing, because mode 10
    // combines with the pixels already there and the overlap is part of the result.
    expected.circle(85, 80, 15, expect().penOf(1, 10).withFill(0x000000));
    expectCanvas(expected);
}

TEST_F(MouseDrawing, AFreehandMoveAfterAReleaseWithNoNewPressStartsAtTheOrigin) {
    // This stroke leaves nothing on the canvas, but its release resets the last point to (0, 0),
    // which is where the stray move's line then starts.
    drag({{30, 30}, {30, 30}});
    strayMove(20, 10);
    Surface expected = expect().blank();
    expected.line(0, 0, 20, 10, expect().penOf());
    expectCanvas(expected);
}

TEST_F(MouseDrawing, AReleaseWithNoPressSinceTheLastDrawsFromTheOldAnchor) {
    click(form->Command[5]);
    drag({{10, 10}, {20, 20}});
    // The anchor is still (10, 10) from the finished drag, so this lone release adds a second box
    // from there to (40, 30).
    QTest::mouseRelease(form->Picture2, Qt::LeftButton, Qt::NoModifier, onCanvas(40, 30));
    Surface expected = expect().blank();
    expected.box(10, 10, 20, 20, expect().penOf());
    expected.box(10, 10, 40, 30, expect().penOf());
    expectCanvas(expected);
}

TEST_F(MouseDrawing, StoredPointsRoundHalfToEven) {
    // Called directly to pass fractions. Ties go to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4, where rounding half up would give 3 and 4.
    strokeMouseDown(form->stroke, 2.5f, 3.5f);
    EXPECT_EQ(form->stroke.InicioX, 2);
    EXPECT_EQ(form->stroke.InicioY, 4);
    EXPECT_EQ(form->stroke.UltimoX, 2);
    EXPECT_EQ(form->stroke.UltimoY, 4);
}

TEST_F(MouseDrawing, WildCoordinatesNeitherCrashNorHangNorLeaveAnError) {
    // None of these values fits an `int`, and converting such a float is undefined behaviour in
    // C++, so the handlers have to deal with them before any conversion. With the circle tool
    // chosen, the value also enters the radius.
    const float wild[] = {1e30f, -1e30f, std::numeric_limits<float>::infinity(), std::nanf("")};
    click(form->Command[7]);
    for (float value : wild) {
        form->Picture2_MouseUp(1, 0, value, 10);
        form->Picture2_MouseMove(1, 0, value, value);
    }
    EXPECT_TRUE(desktop.messages.calls.empty());
}

}  // namespace
}  // namespace lumbra
