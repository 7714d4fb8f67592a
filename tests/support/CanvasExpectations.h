#pragma once

#include <gtest/gtest.h>

#include <QPalette>
#include <string>

#include "canvas/PictureBox.h"
#include "raster/Surface.h"
#include "runtime/SystemColours.h"

namespace lumbra {

// What the canvas would hold had the primitives been drawn on it directly: tests draw the expectation
// with the surface and compare whole images, so a stray pixel anywhere shows.
struct CanvasExpectations {
    const PictureBox& canvas;

    std::uint32_t background() const { return resolvePixel(canvas.backColor(), canvas.palette()); }
    std::uint32_t pen() const { return resolvePixel(canvas.foreColor(), canvas.palette()) & 0xFFFFFFu; }
    Surface blank() const {
        return Surface(canvas.surface().width(), canvas.surface().height(), background());
    }
    ShapeStyle penOf(int width = 1, int drawMode = 13) const {
        return ShapeStyle::solidPen(pen(), width, drawMode);
    }
};

// Where two images first differ, or empty when they are the same.
inline std::string firstDifference(const Surface& actual, const Surface& expected) {
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return "sizes differ: " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
               " vs " + std::to_string(expected.width()) + "x" + std::to_string(expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if ((actual.pixel(x, y) & 0xFFFFFFu) != (expected.pixel(x, y) & 0xFFFFFFu))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

inline bool sameImage(const Surface& a, const Surface& b) { return firstDifference(a, b).empty(); }

}  // namespace lumbra
