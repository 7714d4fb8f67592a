/*
 * Outlines a focused widget; call it from that widget's paint event, since it opens a painter on
 * it.
 */
#include "canvas/FocusFrame.h"

#include <QPainter>
#include <QPen>

namespace lumbra {

void paintFocusFrame(QWidget& widget, int inset) {
    if (!widget.hasFocus()) return;
    QPainter painter(&widget);
    painter.setPen(QPen(widget.palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel outline falls one pixel past the rectangle's width and height, hence the extra
    // 1.
    painter.drawRect(widget.rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

}  // namespace lumbra
