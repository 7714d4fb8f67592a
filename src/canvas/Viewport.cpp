#include "canvas/Viewport.h"

#include <algorithm>
#include <cmath>

#include "runtime/Conversions.h"
#include "runtime/Twips.h"

namespace lumbra {

void followHorizontalBar(PictureBox& canvas, const ScrollBar& bar) {
    canvas.setLeft(toInt16(-double(bar.value())));
}

void followVerticalBar(PictureBox& canvas, const ScrollBar& bar) {
    canvas.setTop(toInt16(-double(bar.value())));
}

void zoomAbout(PictureBox& canvas, ScrollBar& horizontal, ScrollBar& vertical, ZoomLevel level, QPointF pixel,
               QPoint inFrame) {
    canvas.setZoom(level);
    // The canvas stands at the level times minus the bar's value; the pixel then lands at the border plus
    // the level times its own position, which is to be where the pointer is.
    const auto valueFor = [&](double pointer, double at, const ScrollBar& bar) {
        const double leftPixels = (pointer - PictureBox::kBorder) / level.factor() - at;
        const double value = std::nearbyint(-pixelsToTwips(leftPixels));
        return std::int16_t(std::clamp<double>(value, bar.min(), bar.max()));
    };
    horizontal.setValue(valueFor(inFrame.x(), pixel.x(), horizontal));
    vertical.setValue(valueFor(inFrame.y(), pixel.y(), vertical));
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
