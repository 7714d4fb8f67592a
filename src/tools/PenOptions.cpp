/*
 * Keeps a menu's check marks and the canvas's pen settings in step: both entry points change the
 * marks and the canvas together.
 */
#include "tools/PenOptions.h"

namespace lumbra {
namespace {

constexpr int kInvert = 6;
constexpr int kCopyPen = 13;

void invertCanvas(PictureBox& canvas, const FrameBox& frame) {
    canvas.setDrawMode(kInvert);
    canvas.line(0, 0, frame.widthTwips(), frame.heightTwips(), std::nullopt,
                PictureBox::LineShape::FilledBox);
}

}  // namespace

void choosePenWidth(const WidthItems& items, PictureBox& canvas, int index) {
    for (int item = 1; item <= 10; ++item) items[std::size_t(item)]->setChecked(false);
    if (index < 1 || index > 10) return;
    items[std::size_t(index)]->setChecked(false);
    canvas.setDrawWidth(index);
    items[std::size_t(index)]->setChecked(true);
}

void toggleInversion(QAction& mark, PictureBox& canvas, const FrameBox& frame) {
    mark.setChecked(!mark.isChecked());
    invertCanvas(canvas, frame);
    // invertCanvas leaves the canvas in the inverting mode, so copy pen has to be set after it.
    if (!mark.isChecked()) canvas.setDrawMode(kCopyPen);
}

}  // namespace lumbra
