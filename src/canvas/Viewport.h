#pragma once

#include "canvas/PictureBox.h"
#include "canvas/ScrollBar.h"
#include "runtime/ErrorModes.h"

namespace lumbra {

// The viewport keeps no state: the canvas's place in its frame is the state, set from the bars.
void followHorizontalBar(PictureBox& canvas, const ScrollBar& bar);
void followVerticalBar(PictureBox& canvas, const ScrollBar& bar);

// Fits both bars to the canvas after a picture has been loaded: six steps, each skipped on its own
// when it fails (a canvas too wide for a 16-bit range keeps the old Max, a step below 1 the old step).
void setUpScrollRanges(ResumeNext& next, const PictureBox& canvas, ScrollBar& horizontal,
                       ScrollBar& vertical);

// Zooms the canvas to `level` keeping the canvas pixel `pixel` under the same point of its frame, as far
// as the bars reach: they move, the canvas follows them.
void zoomAbout(PictureBox& canvas, ScrollBar& horizontal, ScrollBar& vertical, ZoomLevel level, QPointF pixel,
               QPoint inFrame);

}  // namespace lumbra
