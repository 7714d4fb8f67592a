#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "raster/Grid.h"
#include "raster/MidpointEllipse.h"

namespace lumbra {

// The ellipse of the circle primitive, in the box from (left, top) to (right, bottom) in pixels (integers,
// left < right, top < bottom), drawn with a pen w pixels wide. Its ring is the filled midpoint ellipse
// w - 1 half pixels beyond the box on every side minus the interior, which is what lies inside the
// outline of the ellipse w - 1 half pixels within the box. For w = 1 both are the box's own ellipse, so
// the ring is the midpoint outline; wider rings reach about w / 2 either side of it.
class CircleShape {
public:
    CircleShape(double left, double top, double right, double bottom, int penWidth);

    // The ring is one run, or two around the interior; absent parts are empty spans.
    struct Row {
        Span ringLeft{1, 0};
        Span ringRight{1, 0};
        Span interior{1, 0};
    };
    Row row(std::int64_t y) const;

    // The runs of rows with pixels on a surface of this size, with or without the interior; their rows
    // are the only ones to visit, so that an outline much larger than the surface costs no more than the
    // pixels of it that show.
    std::vector<Span> visibleRows(int width, int height, bool withInterior) const;

private:
    // Half-widths of ring and interior on the row at half-pixel offset v, both negative when empty.
    double ringHalfSpan(double v) const { return outer_.halfSpan(v); }
    double interiorHalfSpan(double v) const;
    double rowOffset(std::int64_t y) const { return 2 * double(y) - centreY_; }

    double centreX_;  // in half pixels
    double centreY_;
    double outerSemiAxisY_;
    MidpointEllipse outer_;
    std::optional<MidpointEllipse> inner_;
};

}  // namespace lumbra
