#include "canvas/ScrollBar.h"

#include <algorithm>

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
    // A bar whose Max lies below its Min runs the other way round.
    setInvertedAppearance(max_ < min_);
    setInvertedControls(max_ < min_);
    setRange(std::min(min_, max_), std::max(min_, max_));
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
