#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace lumbra {

// A border one pixel wide along the inside of the rectangle, as four filled strips. On a scaled desktop a
// strip covers every device pixel of its pixel, where a one-pixel pen's line would cover only some.
inline void paintPixelBorder(QPainter& painter, const QRect& around, const QColor& colour) {
    painter.fillRect(QRect(around.left(), around.top(), around.width(), 1), colour);
    painter.fillRect(QRect(around.left(), around.bottom(), around.width(), 1), colour);
    painter.fillRect(QRect(around.left(), around.top(), 1, around.height()), colour);
    painter.fillRect(QRect(around.right(), around.top(), 1, around.height()), colour);
}

}  // namespace lumbra
