/*
 * Drives the main window's two scroll bars with keys, wheel events and thumb drags, and checks
 * after nearly every move that the canvas stands at minus the bar's value. Each test first sets a
 * bar's range, sends it real Qt events, then compares the bar's value with the canvas's left or
 * top. The canvas is never moved by the tests, so its place shows that the window's own wiring did
 * it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include "support/MainWindowFixture.h"

namespace lumbra {
namespace {

// The canvas follows Form1's own bars: their keys, the wheel over them and their thumbs, as wired by the
// window itself.
class Scrolling : public MainWindowFixture {
protected:
    // Where the canvas stands on the bar's axis, in twips.
    float canvasPlace(const ScrollBar* bar) const {
        return bar == form->HScroll1 ? form->Picture2->left() : form->Picture2->top();
    }

    // The range is set before the value, so that a start such as 500 already lies within it. Focus
    // comes last and is needed for the key presses. A large change of 100 is what makes Page Down
    // go from 500 to 600.
    void prepare(ScrollBar* bar, int value) {
        bar->setMax(1000);
        bar->setLargeChange(100);
        bar->setValue(value);
        bar->setFocus();
    }

    // The event is sent straight to the bar and handled before this returns, so the caller can
    // read the new value at once. Minus one notch gives an angle of -120, which is the wheel
    // turned down.
    static void turnWheel(ScrollBar* bar, int notches) {
        const QPointF centre = QRectF(bar->rect()).center();
        // Qt's wheel: 120 a notch, positive away from the user (up).
        QWheelEvent wheel(centre, bar->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    }
};

// One key press: the value the bar starts from and the value it must end on.
struct KeyCase {
    Qt::Key key;
    int from;
    int to;
};

TEST_F(Scrolling, DownRightAndPageDownMoveForwardOnBothBarsAndTheirOppositesBack) {
    // The last rows start at the low end: Up at 0 must stay at 0 and not go negative.
    const KeyCase cases[] = {
        {Qt::Key_Down, 500, 501},   {Qt::Key_Right, 500, 501}, {Qt::Key_PageDown, 500, 600},
        {Qt::Key_Up, 500, 499},     {Qt::Key_Left, 500, 499},  {Qt::Key_PageUp, 500, 400},
        {Qt::Key_End, 500, 1000},   {Qt::Key_Home, 500, 0},    {Qt::Key_Down, 0, 1},
        {Qt::Key_PageDown, 0, 100}, {Qt::Key_Up, 0, 0},
    };
    for (ScrollBar* bar : {form->HScroll1, form->VScroll1}) {
        for (const KeyCase& c : cases) {
            prepare(bar, c.from);
            QTest::keyClick(bar, c.key);
            EXPECT_EQ(bar->value(), c.to)
                << bar->objectName().toStdString() << " key " << c.key << " from " << c.from;
            EXPECT_EQ(canvasPlace(bar), -bar->value()) << bar->objectName().toStdString();
        }
    }
}

// With min 1000 and max 0, forward means a falling value: Down takes 500 to 499, and End goes to
// the max, which is 0.
TEST_F(Scrolling, ABarWhoseMaxLiesBelowItsMinMovesTowardItsMaxOnDown) {
    ScrollBar* bar = form->VScroll1;
    bar->setMin(1000);
    bar->setMax(0);
    bar->setValue(500);
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_EQ(bar->value(), 499);
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(Scrolling, TheWheelTurnedDownMovesForwardAndTurnedUpBack) {
    for (ScrollBar* bar : {form->HScroll1, form->VScroll1}) {
        prepare(bar, 500);
        turnWheel(bar, -1);
        // Only the direction is checked, since how far one notch scrolls depends on the desktop's
        // wheel settings.
        EXPECT_GT(bar->value(), 500) << bar->objectName().toStdString() << " wheel down";
        EXPECT_EQ(canvasPlace(bar), -bar->value());
        prepare(bar, 500);
        turnWheel(bar, 1);
        EXPECT_LT(bar->value(), 500) << bar->objectName().toStdString() << " wheel up";
        EXPECT_EQ(canvasPlace(bar), -bar->value());
    }
}

TEST_F(Scrolling, TheCanvasFollowsEitherThumbBeforeTheButtonIsReleased) {
    for (ScrollBar* bar : {form->HScroll1, form->VScroll1}) {
        bar->setMax(9660);
        bar->setLargeChange(966);
        // The style is asked where it draws the thumb, which needs the same numbers the bar paints
        // with. The value is therefore read through QScrollBar itself and not through the bar's
        // own value().
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->QScrollBar::value();
        option.pageStep = bar->pageStep();
        const QPoint thumb =
            bar->style()
                ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
                .center();
        const QPoint along = bar->orientation() == Qt::Horizontal ? QPoint(100, 0) : QPoint(0, 100);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
        QTest::mouseMove(bar, thumb + along);
        // Proves that the press took hold of the thumb. A press on the groove would also change
        // the value, but by paging.
        ASSERT_TRUE(bar->isSliderDown()) << bar->objectName().toStdString();
        EXPECT_GT(bar->value(), 0);
        EXPECT_EQ(canvasPlace(bar), -bar->value()) << "before release, " << bar->objectName().toStdString();
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb + along);
        EXPECT_EQ(canvasPlace(bar), -bar->value());
    }
}

}  // namespace
}  // namespace lumbra
