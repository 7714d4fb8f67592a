#pragma once

#include "raster/Grid.h"
#include "raster/SpanPainter.h"

namespace lumbra {

// The 1-pixel segment between two distinct pixels, within +-kFarCoordinate: Bresenham with the start
// pixel drawn and the end pixel not, ties toward the smaller minor coordinate (the upper pixel on x-major
// lines, the left one on y-major lines), so the pixels do not depend on the direction of drawing. Only the
// steps that land on the surface, on the rows that the painter takes, are visited.
void paintThinLine(SpanPainter& painter, PixelPoint from, PixelPoint to);

}  // namespace lumbra
