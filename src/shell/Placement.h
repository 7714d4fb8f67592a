#pragma once

#include <QPointF>
#include <QSizeF>
#include <QWidget>

namespace lumbra {

// A window's outer size, frame and title bar included, in twips.
QSizeF outerSizeTwips(const QWidget& window);

// Where the main window goes: 1/29 of the free width in from the left and of the free height down from
// the top, close to the corner rather than centred, in single precision.
QPointF placementOnScreen(QSizeF screenTwips, QSizeF outerTwips);

// Where the About box goes: the free space rounded to whole twips (halves to even), then halved by
// integer division, which drops an odd half toward zero.
QPointF centredOnScreen(QSizeF screenTwips, QSizeF outerTwips);

// Moves the window's outer top-left corner, keeping its size; a minimised window refuses to move.
void moveWindowTwips(QWidget& window, double leftTwips, double topTwips);

}  // namespace lumbra
