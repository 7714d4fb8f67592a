/*
 * Checks the preview that a shape tool shows during a drag. The tests keep two pictures apart:
 * what the widget paints, read back by grabbing it, and the canvas's own surface, which must not
 * change until the release. Press, move and release are separate steps so that both can be
 * compared in mid-drag. A last test collects paint events to see that a move repaints no more than
 * the old and new preview areas.
 */
#include <gtest/gtest.h>

#include <QPaintEvent>

#include "support/CanvasExpectations.h"
#include "support/MainWindowFixture.h"

namespace lumbra {
namespace {

// What the canvas widget shows, pixel for pixel, inside its border.
Surface shownOn(PictureBox& canvas) {
    // `grab()` runs the widget's own painting, so a preview laid over the image is included, while
    // `surface()` holds the image alone. Comparing the two is what tells a preview from a finished
    // drawing.
    const QImage painted = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Surface shown(canvas.surface().width(), canvas.surface().height());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            shown.setPixel(x, y, painted.pixel(x + PictureBox::kBorder, y + PictureBox::kBorder) & 0xFFFFFFu);
    return shown;
}

class ShapePreview : public MainWindowFixture {
protected:
    CanvasExpectations expect() const { return {*form->Picture2}; }
    void press(QPoint at) {
        QTest::mousePress(form->Picture2, Qt::LeftButton, Qt::NoModifier, onCanvas(at.x(), at.y()));
    }
    void moveTo(QPoint at) { QTest::mouseMove(form->Picture2, onCanvas(at.x(), at.y())); }
    void release(QPoint at) {
        QTest::mouseRelease(form->Picture2, Qt::LeftButton, Qt::NoModifier, onCanvas(at.x(), at.y()));
    }
};

// A shape tool, and what its release from `from` at `to` draws on a surface.
struct ToolCase {
    const char* name;
    int button;
    int penWidth;
    // Gets the plain pen style for the case's width; the tool's own fill or mode is added inside
    // the function.
    std::function<void(Surface&, const ShapeStyle&, QPoint from, QPoint to)> draw;
};

TEST_F(ShapePreview, ShowsWhatTheReleaseWillDrawWithoutEnteringTheImage) {
    const ToolCase cases[] = {
        {"box", 5, 1,
         [](Surface& s, const ShapeStyle& p, QPoint a, QPoint b) { s.box(a.x(), a.y(), b.x(), b.y(), p); }},
        {"wide box", 5, 5,
         [](Surface& s, const ShapeStyle& p, QPoint a, QPoint b) { s.box(a.x(), a.y(), b.x(), b.y(), p); }},
        {"filled box", 6, 3,
         [](Surface& s, const ShapeStyle& p, QPoint a, QPoint b) {
             s.box(a.x(), a.y(), b.x(), b.y(), p.filledWithPen());
         }},
        {"circle", 7, 2,
         [](Surface& s, const ShapeStyle& p, QPoint a, QPoint b) {
             // As with the release, only the horizontal distance counts: from (90, 80) to (150,
             // 140) the radius is 60.
             s.circle(a.x(), a.y(), std::abs(b.x() - a.x()), p);
         }},
        {"filled circle", 8, 1,
         [](Surface& s, const ShapeStyle& p, QPoint a, QPoint b) {
             s.circle(a.x(), a.y(), std::abs(b.x() - a.x()), p.withFill(0x000000));
         }},
        {"not-xor disc", 2, 1,
         [](Surface& s, const ShapeStyle& p, QPoint a, QPoint b) {
             // The style passed in has the ordinary mode, so the pen is rebuilt with the same
             // colour and width but mode 10. This reads `p.pen`, so the style must have a pen.
             s.circle(a.x(), a.y(), std::abs(b.x() - a.x()),
                      ShapeStyle::solidPen(p.pen->colour, p.pen->width, 10).withFill(0x000000));
         }},
    };
    // Drawn over something already there, so that the not-xor disc shows it is combined with it.
    const auto underneath = [](Surface& s, const ShapeStyle& p) {
        s.box(60, 50, 200, 120, p.filledWithPen());
    };
    for (const ToolCase& c : cases) {
        // The previous case leaves its drawing and its pen width behind. Both are reset first,
        // because the box underneath is expected at width 1; the case's own width is set only
        // after that box is drawn.
        form->Picture2->setPicture(Picture());
        form->Picture2->setDrawWidth(1);
        click(form->Command[6]);
        drag({{60, 50}, {200, 120}});
        click(form->Command[std::size_t(c.button)]);
        form->Picture2->setDrawWidth(c.penWidth);
        Surface before = expect().blank();
        underneath(before, expect().penOf());
        // Stops the test here on a mismatch, since every later comparison starts from `before`.
        ASSERT_EQ(firstDifference(form->Picture2->surface(), before), "") << c.name;

        // The anchor lies inside the box underneath. The first move ends below that box, and the
        // second comes back to a smaller shape above the anchor, so remains of the first preview
        // would show.
        const QPoint from(90, 80), first(150, 140), second(120, 60);
        press(from);
        for (const QPoint to : {first, second}) {
            moveTo(to);
            // Starts again from `before` on each move: a preview replaces the last one instead of
            // adding to it. In mode 10, drawing over an earlier preview would give different
            // pixels.
            Surface expected = before;
            c.draw(expected, expect().penOf(c.penWidth), from, to);
            EXPECT_EQ(firstDifference(shownOn(*form->Picture2), expected), "") << c.name << " while dragging";
            EXPECT_EQ(firstDifference(form->Picture2->surface(), before), "")
                << c.name << ": the preview entered it";
        }
        release(second);
        Surface drawn = before;
        c.draw(drawn, expect().penOf(c.penWidth), from, second);
        EXPECT_EQ(firstDifference(form->Picture2->surface(), drawn), "") << c.name << " once released";
        // The widget has to match the surface again. A preview left up would be combined a second
        // time with the finished not-xor disc.
        EXPECT_EQ(firstDifference(shownOn(*form->Picture2), drawn), "") << c.name << ": a preview stayed";
        EXPECT_FALSE(form->Picture2->preview()) << c.name;
    }
}

TEST_F(ShapePreview, FreehandAndPointsShowNone) {
    for (int button : {1, 3}) {
        click(form->Command[std::size_t(button)]);
        // These two tools draw into the image on the move itself, so there is nothing left to
        // preview.
        press({20, 20});
        moveTo({60, 40});
        EXPECT_FALSE(form->Picture2->preview()) << "tool " << button;
        release({60, 40});
    }
}

// The areas a paint event asked for, collected while it runs.
struct PaintedAreas : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the event go on to the canvas, which still paints as usual while
        // the areas are recorded.
        return false;
    }
};

QRect widgetArea(const ShapeCall& preview) {
    // `reach()` counts from the image's corner, whereas paint regions count from the widget's, so
    // the border is added to the position but not to the size.
    const PixelRect reach = preview.reach();
    return {reach.left + PictureBox::kBorder, reach.top + PictureBox::kBorder, reach.width, reach.height};
}

// On a huge canvas each move repaints the old and the new preview's areas and nothing else.
TEST_F(ShapePreview, AMoveRepaintsOnlyTheOldAndTheNewPreview) {
    form->Picture2->setPicture(Picture(Surface(8000, 8000, 0xFFFFFFFFu)));
    click(form->Command[5]);
    PaintedAreas areas;
    form->Picture2->installEventFilter(&areas);
    press({10, 10});
    moveTo({30, 30});
    // Lets the first preview's paint happen now. Still pending, it would be counted with the
    // second move's, after the areas are emptied.
    QApplication::processEvents();
    ASSERT_TRUE(form->Picture2->preview());
    // Taken before the next move, which replaces the preview this area comes from.
    const QRect old = widgetArea(*form->Picture2->preview());
    areas.painted = {};
    moveTo({300, 15});  // a long, low box: its area leaves out most of the canvas in view
    QApplication::processEvents();
    const QRegion allowed = QRegion(old) + widgetArea(*form->Picture2->preview());
    EXPECT_FALSE(areas.painted.isEmpty());
    EXPECT_TRUE((areas.painted - allowed).isEmpty()) << "repainted outside the two previews";
    // Covers x 290 to 299 and y 10 to 15, the right end of the new box, so the new preview must
    // really have been painted. The point (150, 100) below lies outside both previews.
    EXPECT_TRUE(areas.painted.intersects(QRect(onCanvas(290, 10), QSize(10, 6))));
    EXPECT_FALSE(areas.painted.contains(onCanvas(150, 100)));
    release({300, 15});
    form->Picture2->removeEventFilter(&areas);
}

}  // namespace
}  // namespace lumbra
