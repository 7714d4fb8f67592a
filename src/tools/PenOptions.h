#pragma once

#include <QAction>
#include <array>

#include "canvas/FrameBox.h"
#include "canvas/PictureBox.h"

namespace lumbra {

// The ten pen-width items, by index 1 to 10 (slot 0 unused, so an index reads as in the menu).
using WidthItems = std::array<QAction*, 11>;

// Clears every mark, then sets the width to the index and marks its item; other indexes only clear.
void choosePenWidth(const WidthItems& items, PictureBox& canvas, int index);

// Flips the invert mark and inverts the box from the canvas origin to the frame's size in twips taken
// as canvas pixels; drawing goes on inverting while the mark is on, and turns to copy pen when it goes.
void toggleInversion(QAction& mark, PictureBox& canvas, const FrameBox& frame);

}  // namespace lumbra
