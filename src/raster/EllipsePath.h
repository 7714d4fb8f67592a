#pragma once

#include <vector>

#include "raster/SegmentClip.h"

namespace lumbra {

// Elliptic arcs as chains of points close enough (at most about a pixel apart) for a pen or a polygon fill
// to follow them as the curve.
//
// The ellipse is the one inscribed in the box from (left, top) to (right, bottom), both corners spanned
// as a box's are. An arc runs counterclockwise as seen on the surface (y grows downward) from the ray
// through `start` to the ray through `end`, both from the centre; rays that coincide give the whole
// ellipse. The first and last points lie on those rays.
std::vector<RealPoint> ellipseArc(const RealBox& box, RealPoint start, RealPoint end);

// The outline of a box whose corners are quarters of an ellipse `cornerWidth` x `cornerHeight` across
// (clamped to the box), clockwise on the surface from the top of its left side.
std::vector<RealPoint> roundedBox(const RealBox& box, double cornerWidth, double cornerHeight);

}  // namespace lumbra
