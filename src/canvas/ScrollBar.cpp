#include "canvas/ScrollBar.h"

#include <QKeyEvent>
#include <algorithm>

#include "canvas/FocusFrame.h"
#include "runtime/RuntimeError.h"

namespace lumbra {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setSingleStep(1);
    setPageStep(1);
    applyRange();
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (isSliderDown())
            emit scroll();
        else
            emit change();
    });
    connect(this, &QScrollBar::sliderPressed, this, [this] { valueAtPress_ = QScrollBar::value(); });
    // A drag reports Scroll as it goes and one Change where it ends.
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (QScrollBar::value() != valueAtPress_) emit change();
    });
}

void ScrollBar::setMin(std::int16_t value) {
    min_ = value;
    applyRange();
}

void ScrollBar::setMax(std::int16_t value) {
    max_ = value;
    applyRange();
}

void ScrollBar::applyRange() {
    // A bar whose Max lies below its Min runs the other way round, its ends and its controls alike. The
    // wheel turned down moves toward the far end, as on every desktop: Qt's slider gives that with
    // inverted controls.
    const bool reversed = max_ < min_;
    setInvertedAppearance(reversed);
    setInvertedControls(!reversed);
    setRange(std::min(min_, max_), std::max(min_, max_));
}

void ScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    paintFocusFrame(*this, 1);
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    // Qt's slider ties the arrow keys to its inverted-controls flag in ways that differ between keys, so
    // the keys are mapped here: Down, Right, PageDown and End toward the far end of the bar as it is drawn.
    const bool reversed = invertedAppearance();
    const SliderAction forwardStep = reversed ? SliderSingleStepSub : SliderSingleStepAdd;
    const SliderAction backStep = reversed ? SliderSingleStepAdd : SliderSingleStepSub;
    const SliderAction forwardPage = reversed ? SliderPageStepSub : SliderPageStepAdd;
    const SliderAction backPage = reversed ? SliderPageStepAdd : SliderPageStepSub;
    switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            triggerAction(forwardStep);
            return;
        case Qt::Key_Up:
        case Qt::Key_Left:
            triggerAction(backStep);
            return;
        case Qt::Key_PageDown:
            triggerAction(forwardPage);
            return;
        case Qt::Key_PageUp:
            triggerAction(backPage);
            return;
        case Qt::Key_End:
            triggerAction(reversed ? SliderToMinimum : SliderToMaximum);
            return;
        case Qt::Key_Home:
            triggerAction(reversed ? SliderToMaximum : SliderToMinimum);
            return;
        default:
            QScrollBar::keyPressEvent(event);
    }
}

void ScrollBar::setSmallChange(std::int16_t step) {
    if (step < 1) raiseError(kInvalidPropertyValue);
    setSingleStep(step);
}

void ScrollBar::setLargeChange(std::int16_t step) {
    if (step < 1) raiseError(kInvalidPropertyValue);
    setPageStep(step);
}

}  // namespace lumbra
