#pragma once

#include <optional>

namespace lumbra {

struct RealPoint {
    double x = 0;
    double y = 0;
};

struct RealBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct RealSegment {
    RealPoint from;
    RealPoint to;
};

// The part of a segment inside a box (edges included), or none when it misses the box. An end inside the
// box comes back unchanged.
std::optional<RealSegment> clipSegment(const RealSegment& segment, const RealBox& box);

}  // namespace lumbra
