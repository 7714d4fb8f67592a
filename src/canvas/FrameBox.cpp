#include "canvas/FrameBox.h"

#include <QPainter>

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
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FrameBox::resizeEvent(QResizeEvent*) { clientArea_->resize(width() - 2, height() - 2); }

}  // namespace lumbra
