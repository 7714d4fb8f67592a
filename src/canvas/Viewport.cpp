#include "canvas/Viewport.h"

#include "runtime/Conversions.h"

namespace lumbra {

void followHorizontalBar(PictureBox& canvas, const ScrollBar& bar) {
    canvas.setLeft(toInt16(-double(bar.value())));
}

void followVerticalBar(PictureBox& canvas, const ScrollBar& bar) {
    canvas.setTop(toInt16(-double(bar.value())));
}

void setUpScrollRanges(ResumeNext& next, const PictureBox& canvas, ScrollBar& horizontal,
                       ScrollBar& vertical) {
    next([&] { horizontal.setMax(toInt16(canvas.widthTwips())); });
    next([&] { vertical.setMax(toInt16(canvas.heightTwips())); });
    next([&] { horizontal.setMin(1); });
    next([&] { vertical.setMin(1); });
    next([&] { horizontal.setLargeChange(toInt16(double(horizontal.max()) / 10)); });
    next([&] { vertical.setLargeChange(toInt16(double(vertical.max()) / 10)); });
}

}  // namespace lumbra
