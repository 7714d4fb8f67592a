#pragma once

#include <cstdint>

#include "raster/ExactMath.h"

namespace lumbra {

// The filled ellipse that the midpoint algorithm outlines, row by row. Offsets from the centre are in half
// pixels, so that boxes of odd and even size alike have integer centres: the ellipse through a box w x h
// pixels from corner to corner has the semi-axes w and h. A pixel is inside when the midpoint between it
// and its neighbour toward the centre, in its row or its column, lies strictly inside the true ellipse; for a
// circle about a pixel that is exactly the region between the points that the midpoint circle algorithm
// plots. Exact up to semi-axes of 2^31 (radii of a billion pixels); beyond, double precision.
class MidpointEllipse {
public:
    // Pixel columns lie at offsets of this parity (0 or 1) from the centre.
    MidpointEllipse(double semiAxisX, double semiAxisY, int columnParity);

    // The largest offset |u| of a pixel inside on the row at offset v, or a negative number when the row
    // holds none.
    double halfSpan(double v) const;

private:
    bool inside(Int128 u, Int128 v) const;

    double a_;
    double b_;
    int parity_;
    bool exact_;
    std::int64_t wholeA_ = 0;
    std::int64_t wholeB_ = 0;
    Int128 a2_;
    Int128 b2_;
    Int128 a2b2_;
};

}  // namespace lumbra
