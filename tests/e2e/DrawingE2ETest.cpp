#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "MainWindowLayout.h"
#include "WindowAtRestTest.h"

namespace lumbra::e2e {
namespace {

enum Tool { kFreehand = 1, kNotXorDisc = 2, kPoints = 3, kBox = 5, kFilledBox = 6, kCircle = 7, kDisc = 8 };

// The main window at rest with a white canvas; positions are canvas pixels.
class Canvas : public WindowAtRestTest {
protected:
    void chooseTool(Tool tool) const { input.click(layout.toolButton(tool)); }
    void pressAt(QPoint canvas) const {
        input.moveTo(layout.canvas(canvas));
        input.pressLeft();
    }
    void moveTo(QPoint canvas) const { input.moveTo(layout.canvas(canvas)); }
    void releaseAt(QPoint canvas) const {
        moveTo(canvas);
        input.releaseLeft();
    }
    void drag(QPoint from, QPoint to) const {
        pressAt(from);
        releaseAt(to);
    }

    Rgb colourAt(const Screenshot& shot, QPoint canvas) const { return shot.at(layout.canvas(canvas)); }
    bool allAre(const Screenshot& shot, const std::vector<QPoint>& pixels, Rgb colour) const {
        return std::all_of(pixels.begin(), pixels.end(),
                           [&](QPoint p) { return colourAt(shot, p) == colour; });
    }

    // Screenshots until the condition holds, or the time is up; the last one either way.
    Screenshot waitForScreen(const std::function<bool(const Screenshot&)>& condition) const {
        std::optional<Screenshot> shot;
        waitFor([&] {
            shot = screenshot();
            return condition(*shot);
        });
        return *shot;
    }
    Screenshot waitUntilBlack(const std::vector<QPoint>& pixels) const {
        return waitForScreen([&](const Screenshot& shot) { return allAre(shot, pixels, kBlack); });
    }

    // X delivers events in order: once a stroke sent after the others shows, the program has handled all
    // of them, so a check that nothing was drawn can no longer come too early. The stroke lies far from the
    // pixels that the tests look at, and shows with the freehand and the point tools alike.
    void drawMarkerAndWait() const {
        const QPoint from{300, 330};
        const QPoint to{310, 330};
        pressAt(from);
        moveTo(to);
        waitForScreen(
            [&](const Screenshot& s) { return colourAt(s, from) == kBlack || colourAt(s, to) == kBlack; });
        releaseAt(to);
    }

    void expectColour(const Screenshot& shot, const std::vector<QPoint>& pixels, Rgb colour) const {
        for (const QPoint p : pixels)
            EXPECT_EQ(colourAt(shot, p), colour) << "canvas pixel " << testing::PrintToString(p);
    }

    // The canvas's right and bottom borders, which stay in view while the canvas scrolls, in client-area
    // pixels; at the start they stand just right of and just below the drawing area.
    static constexpr int kRightBorderAtStart =
        MainWindowLayout::kCanvasInClientArea.x() + MainWindowLayout::kCanvasDrawingArea.width();
    static constexpr int kBottomBorderAtStart =
        MainWindowLayout::kCanvasInClientArea.y() + MainWindowLayout::kCanvasDrawingArea.height();
    int canvasRightBorder(const Screenshot& shot) const {
        const int row = layout.canvas({0, MainWindowLayout::kCanvasDrawingArea.height() / 2}).y();
        for (int x = MainWindowLayout::kFrameInsideRight; x > 0; --x)
            if (shot.at({layout.clientArea.x() + x, row}) == kBlack) return x;
        return -1;
    }
    int canvasBottomBorder(const Screenshot& shot) const {
        const int column = layout.canvas({MainWindowLayout::kCanvasDrawingArea.width() / 2, 0}).x();
        for (int y = MainWindowLayout::kFrameInsideBottom; y > 0; --y)
            if (shot.at({column, layout.clientArea.y() + y}) == kBlack) return y;
        return -1;
    }
    enum class Border { Right, Bottom };
    int canvasBorder(const Screenshot& shot, Border border) const {
        return border == Border::Right ? canvasRightBorder(shot) : canvasBottomBorder(shot);
    }
    // Waits for a border to come to rest somewhere other than where it was.
    int waitForBorderToMoveFrom(int before, Border border = Border::Right) const {
        int last = before;
        int now = before;
        waitFor([&] {
            now = canvasBorder(screenshot(), border);
            const bool settled = now != before && now == last;
            last = now;
            return settled;
        });
        return now;
    }
};

// Shapes drawn by pressing at one point and releasing at another.
struct ShapeCase {
    const char* name;
    Tool tool;
    QPoint press;
    QPoint release;
    std::vector<QPoint> black;
    std::vector<QPoint> white;
};

void PrintTo(const ShapeCase& shape, std::ostream* out) { *out << shape.name; }

class DrawnShape : public Canvas, public testing::WithParamInterface<ShapeCase> {};

// The canvas panned by the scroll bars: the distances are those of an unscaled desktop.
class Scrolling : public Canvas {};

TEST_P(DrawnShape, LeavesItsPixelsOnTheCanvas) {
    const ShapeCase& shape = GetParam();
    chooseTool(shape.tool);
    drag(shape.press, shape.release);
    const Screenshot shot = waitUntilBlack(shape.black);
    expectColour(shot, shape.black, kBlack);
    expectColour(shot, shape.white, kWhite);
}

// The circles are about (170, 170) with a radius of 60: the release's vertical distance does not count.
INSTANTIATE_TEST_SUITE_P(
    Tools, DrawnShape,
    testing::Values(
        ShapeCase{"BoxOutline",
                  kBox,
                  {40, 50},
                  {140, 120},
                  {{40, 50}, {140, 50}, {40, 120}, {140, 120}, {90, 50}, {40, 85}, {140, 85}, {90, 120}},
                  {{90, 85}, {41, 51}, {139, 119}, {39, 50}, {40, 49}, {141, 120}, {140, 121}}},
        ShapeCase{"FilledBox",
                  kFilledBox,
                  {140, 120},
                  {40, 50},
                  {{40, 50}, {140, 120}, {90, 85}, {41, 51}, {139, 119}},
                  {{39, 85}, {141, 85}, {90, 49}, {90, 121}}},
        ShapeCase{"CircleOutline",
                  kCircle,
                  {170, 170},
                  {230, 185},
                  {{110, 170}, {230, 170}, {170, 110}, {170, 230}},
                  {{170, 170}, {120, 170}, {109, 170}, {231, 170}, {170, 109}, {170, 231}, {230, 185}}},
        ShapeCase{"FilledCircle",
                  kDisc,
                  {170, 170},
                  {230, 185},
                  {{170, 170}, {120, 170}, {210, 210}, {110, 170}, {230, 170}, {170, 110}, {170, 230}},
                  {{109, 170}, {231, 170}, {170, 109}, {170, 231}, {215, 215}}}),
    [](const testing::TestParamInfo<ShapeCase>& shape) { return std::string(shape.param.name); });

TEST_F(Canvas, FreehandLineFollowsTheDragOnePixelWide) {
    chooseTool(kFreehand);
    pressAt({30, 40});
    // Each leg is waited for, so that its corner is a point the program really saw.
    moveTo({130, 40});
    waitUntilBlack({{129, 40}});
    moveTo({130, 140});
    waitUntilBlack({{130, 139}});
    releaseAt({130, 140});
    drawMarkerAndWait();

    const Screenshot shot = screenshot();
    for (const int x : {30, 31, 80, 129}) {
        EXPECT_EQ(colourAt(shot, {x, 40}), kBlack) << "x " << x;
        EXPECT_EQ(colourAt(shot, {x, 39}), kWhite) << "x " << x;
        EXPECT_EQ(colourAt(shot, {x, 41}), kWhite) << "x " << x;
    }
    for (const int y : {40, 41, 90, 139}) {
        EXPECT_EQ(colourAt(shot, {130, y}), kBlack) << "y " << y;
        EXPECT_EQ(colourAt(shot, {129, y + 1}), kWhite) << "y " << y;
        EXPECT_EQ(colourAt(shot, {131, y}), kWhite) << "y " << y;
    }
    // A segment leaves out its end pixel, and nothing comes before the press.
    expectColour(shot, {{29, 40}, {130, 140}}, kWhite);
}

TEST_F(Canvas, PointsLandWhereTheMouseMovedAndNowhereBetween) {
    chooseTool(kPoints);
    pressAt({40, 200});
    const std::vector<QPoint> moves = {{60, 200}, {100, 210}, {140, 230}};
    for (const QPoint move : moves) {
        moveTo(move);
        waitUntilBlack({move});
    }
    input.releaseLeft();
    drawMarkerAndWait();

    const Screenshot shot = screenshot();
    expectColour(shot, moves, kBlack);
    expectColour(shot, {{40, 200}, {50, 200}, {80, 205}, {120, 220}}, kWhite);
    expectColour(shot, {{99, 210}, {101, 210}, {100, 209}, {100, 211}}, kWhite);
}

TEST_F(Canvas, NotXorDiscBlackensWhiteAndWhitensBlack) {
    chooseTool(kFilledBox);
    drag({170, 100}, {300, 250});
    waitUntilBlack({{170, 100}, {300, 250}});
    chooseTool(kNotXorDisc);
    drag({170, 175}, {210, 180});

    // Left of x = 170 the disc lies on white, right of it on the black box.
    const std::vector<QPoint> onWhite = {{130, 175}, {140, 175}, {150, 160}, {165, 200}};
    const std::vector<QPoint> onBlack = {{210, 175}, {200, 175}, {190, 190}, {175, 150}};
    const Screenshot shot = waitForScreen(
        [&](const Screenshot& s) { return allAre(s, onWhite, kBlack) && allAre(s, onBlack, kWhite); });
    expectColour(shot, onWhite, kBlack);
    expectColour(shot, onBlack, kWhite);
    expectColour(shot, {{129, 175}, {120, 175}}, kWhite);
    expectColour(shot, {{211, 175}, {250, 175}}, kBlack);
}

TEST_F(Canvas, CtrlF5MakesTheStrokeFivePixelsWide) {
    input.key(QStringLiteral("ctrl+F5"));
    pressAt({60, 100});
    moveTo({160, 100});
    const Screenshot shot = waitUntilBlack({{150, 98}, {150, 102}});
    input.releaseLeft();
    for (const int x : {70, 110, 150}) {
        for (int y = 98; y <= 102; ++y) EXPECT_EQ(colourAt(shot, {x, y}), kBlack) << "x " << x << " y " << y;
        expectColour(shot, {{x, 97}, {x, 103}}, kWhite);
    }
}

TEST_F(Canvas, CtrlIInvertsTheCanvasExactlyAndASecondTimeRestoresIt) {
    chooseTool(kFilledBox);
    drag({50, 50}, {100, 100});
    const QRect area = layout.canvasDrawingArea();
    const QImage before = waitUntilBlack({{50, 50}, {100, 100}}).image().copy(area);
    QImage inverse = before;
    inverse.invertPixels();

    const auto differences = [&area](const Screenshot& shot, const QImage& expected) {
        const QImage seen = shot.image().copy(area);
        int count = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x) count += seen.pixel(x, y) != expected.pixel(x, y);
        return count;
    };
    const auto showing = [&](const QImage& expected) {
        return [&, expected](const Screenshot& shot) { return differences(shot, expected) == 0; };
    };
    input.key(QStringLiteral("ctrl+i"));
    EXPECT_EQ(differences(waitForScreen(showing(inverse)), inverse), 0) << "pixels that are not inverted";
    input.key(QStringLiteral("ctrl+i"));
    EXPECT_EQ(differences(waitForScreen(showing(before)), before), 0) << "pixels that did not come back";
}

// Inverting leaves the pen in the invert mode until inverting again, so a stroke on the black canvas is
// white.
TEST_F(Canvas, WhileInvertedAStrokeInvertsWhatItCrosses) {
    input.key(QStringLiteral("ctrl+i"));
    waitUntilBlack({{10, 10}, {300, 300}});
    pressAt({30, 60});
    moveTo({130, 60});
    const Screenshot shot = waitForScreen([&](const Screenshot& s) {
        return colourAt(s, {30, 60}) == kWhite && colourAt(s, {129, 60}) == kWhite;
    });
    input.releaseLeft();
    expectColour(shot, {{30, 60}, {80, 60}, {129, 60}}, kWhite);
    expectColour(shot, {{80, 59}, {80, 61}, {130, 60}}, kBlack);
}

TEST_F(Scrolling, KeyboardFocusStartsOnTheHorizontalBarWhoseFirstStepPutsTheCanvasAtItsValue) {
    const int before = canvasRightBorder(screenshot());
    ASSERT_EQ(before, kRightBorderAtStart);
    input.key(QStringLiteral("Right"));
    // Left becomes minus one twip: from 8 pixels inside the frame to its very edge.
    EXPECT_EQ(waitForBorderToMoveFrom(before), before - 8);
}

TEST_F(Canvas, CtrlZTakesBackAWholeStrokeAndCtrlYBringsItAgain) {
    const QImage before = screenshot().image().copy(layout.canvasDrawingArea());
    chooseTool(kFreehand);
    pressAt({30, 60});
    moveTo({90, 60});
    moveTo({90, 120});
    waitUntilBlack({{89, 60}, {90, 119}});
    releaseAt({90, 120});
    const QImage drawn = screenshot().image().copy(layout.canvasDrawingArea());
    input.key(QStringLiteral("ctrl+z"));
    const auto showing = [&](const QImage& expected) {
        return [&, expected](const Screenshot& shot) {
            return shot.image().copy(layout.canvasDrawingArea()) == expected;
        };
    };
    EXPECT_TRUE(showing(before)(waitForScreen(showing(before)))) << "the stroke did not go";
    input.key(QStringLiteral("ctrl+y"));
    EXPECT_TRUE(showing(drawn)(waitForScreen(showing(drawn)))) << "the stroke did not come back";
}

TEST_F(Scrolling, DownOnTheVerticalBarAndTheWheelTurnedDownOverTheHorizontalOneMoveTheCanvasForward) {
    const int bottom = canvasBottomBorder(screenshot());
    ASSERT_EQ(bottom, kBottomBorderAtStart);
    input.key(QStringLiteral("Tab"));  // from the horizontal bar to the vertical one
    input.key(QStringLiteral("Down"));
    // At the start of its range the bar can only move forward: Top becomes minus one twip.
    EXPECT_EQ(waitForBorderToMoveFrom(bottom, Border::Bottom), bottom - 8);

    const int right = canvasRightBorder(screenshot());
    ASSERT_EQ(right, kRightBorderAtStart);
    input.wheelDown(layout.inClientArea(MainWindowLayout::kHorizontalBar.center()));
    EXPECT_EQ(waitForBorderToMoveFrom(right), right - 8);
}

TEST_F(Scrolling, TheCanvasFollowsTheHorizontalThumbWhileTheButtonIsHeld) {
    const int start = canvasRightBorder(screenshot());
    ASSERT_EQ(start, kRightBorderAtStart);
    // At value 0 the thumb sits just right of the left arrow button.
    const QPoint thumb = layout.inClientArea(MainWindowLayout::kHorizontalBar.topLeft() +
                                             QPoint(27, MainWindowLayout::kHorizontalBar.height() / 2));
    input.moveTo(thumb);
    input.pressLeft();
    input.moveTo(thumb + QPoint(10, 0));
    const int afterTen = waitForBorderToMoveFrom(start);
    input.moveTo(thumb + QPoint(20, 0));
    const int afterTwenty = waitForBorderToMoveFrom(afterTen);
    input.releaseLeft();

    ASSERT_GT(afterTwenty, 0) << "the canvas left the frame";
    // Left = -Value twips takes the canvas from its start 8 pixels inside the frame. The thumb runs some 300
    // to 377 pixels for the 32767 twips of the range, so its ten pixels are some 870 to 1090 twips.
    const int scrolledTen = start - 8 - afterTen;
    const int scrolledTwenty = start - 8 - afterTwenty;
    EXPECT_GE(scrolledTen, 57);
    EXPECT_LE(scrolledTen, 73);
    EXPECT_NEAR(scrolledTwenty, 2 * scrolledTen, 2);
}

}  // namespace
}  // namespace lumbra::e2e
