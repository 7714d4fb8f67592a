/*
 * Draws a one-pixel border and keeps a child widget just inside it; the child is placed once, and
 * only its size follows the frame's.
 */
#include "canvas/FrameBox.h"

#include <QPainter>

#include "canvas/PixelBorder.h"
#include "runtime/Twips.h"

namespace lumbra {

FrameBox::FrameBox(QWidget* parent) : QWidget(parent), clientArea_(new QWidget(this)) {
    clientArea_->move(1, 1);
    clientArea_->setAutoFillBackground(true);
    clientArea_->setBackgroundRole(QPalette::Button);
}

float FrameBox::widthTwips() const { return float(pixelsToTwips(width())); }
float FrameBox::heightTwips() const { return float(pixelsToTwips(height())); }

void FrameBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPixelBorder(painter, rect(), palette().color(QPalette::WindowText));
}

// One pixel for the border on each side: a frame 100 wide leaves 98.
void FrameBox::resizeEvent(QResizeEvent*) { clientArea_->resize(width() - 2, height() - 2); }

}  // namespace lumbra
