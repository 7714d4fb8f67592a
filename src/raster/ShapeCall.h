#pragma once

#include "raster/Surface.h"

namespace lumbra {

// One call of the canvas's line, box, circle and point primitives with everything it draws with, kept so
// that it can be drawn again elsewhere: the preview of a shape being dragged is the call that its release
// makes. Its style has no clip region: the canvas draws unclipped.
struct ShapeCall {
    enum class Kind { Segment, Box, Circle, Point };
    Kind kind = Kind::Segment;
    // The two ends or corners; a circle has its centre in the first and its radius in `radius`, a point
    // its place in the first.
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    float radius = 0;
    ShapeStyle style;

    // Draws the call on a surface whose pixel (0, 0) stands for the canvas pixel (originX, originY). The
    // origin's coordinates must be even: the grid rounds halves to even, so only an even shift moves every
    // rounded coordinate by exactly the shift, and the pixels drawn are those of the canvas.
    PixelRect drawOn(Surface& surface, int originX = 0, int originY = 0) const;
    // A rectangle, in canvas pixels, that holds every pixel the call can touch on any surface; empty when
    // it touches none.
    PixelRect reach() const;
};

}  // namespace lumbra
