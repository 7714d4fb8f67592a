#include "raster/ShapeCall.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lumbra {
namespace {

using Kind = ShapeCall::Kind;

ShapeCall call(Kind kind, float x1, float y1, float x2, float y2, const ShapeStyle& style, float radius = 0) {
    return {.kind = kind, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .radius = radius, .style = style};
}

// Shapes of every kind and pen, corners either way round, on and off half pixels.
std::vector<ShapeCall> shapes() {
    std::vector<ShapeCall> all;
    for (const int width : {1, 2, 3, 6, 7, 10}) {
        const ShapeStyle pen = ShapeStyle::solidPen(0xFFFFFF, width, 13);
        const std::pair<Kind, ShapeStyle> kinds[] = {
            {Kind::Segment, pen}, {Kind::Box, pen}, {Kind::Box, pen.filledWithPen()}};
        for (const auto& [kind, style] : kinds) {
            all.push_back(call(kind, 40, 30, 75, 52, style));
            all.push_back(call(kind, 75.5f, 52.5f, 40.5f, 30.5f, style));
            all.push_back(call(kind, 50, 50, 50, 50, style));
        }
    }
    for (const int width : {1, 2, 5, 8})
        for (const float radius : {0.0f, 1.0f, 2.5f, 17.0f, 31.5f})
            all.push_back(
                call(Kind::Circle, 60.5f, 55, 0, 0, ShapeStyle::solidPen(0xFFFFFF, width, 13), radius));
    return all;
}

TEST(ShapeCall, ItsReachHoldsEveryPixelItTouches) {
    for (const ShapeCall& shape : shapes()) {
        Surface surface(140, 120);
        const PixelRect touched = shape.drawOn(surface);
        if (touched.isEmpty()) continue;
        const PixelRect reach = shape.reach();
        EXPECT_LE(reach.left, touched.left);
        EXPECT_LE(reach.top, touched.top);
        EXPECT_GE(reach.left + reach.width, touched.left + touched.width);
        EXPECT_GE(reach.top + reach.height, touched.top + touched.height);
    }
}

// Drawn on a piece of the canvas that starts at an even pixel, a shape covers the pixels it covers on the
// whole canvas, halves of pixels included; an odd start would move what rounds to the even pixel.
TEST(ShapeCall, DrawnOnAPieceFromAnEvenCornerItCoversTheSamePixels) {
    for (const ShapeCall& shape : shapes()) {
        Surface whole(140, 120);
        shape.drawOn(whole);
        for (const auto& [left, top] : {std::pair{38, 28}, std::pair{50, 44}, std::pair{0, 60}}) {
            Surface piece(60, 40);
            shape.drawOn(piece, left, top);
            for (int y = 0; y < piece.height(); ++y)
                for (int x = 0; x < piece.width(); ++x)
                    ASSERT_EQ(piece.pixel(x, y), whole.pixel(left + x, top + y))
                        << "kind " << int(shape.kind) << " width " << shape.style.pen->width << " at "
                        << left + x << ", " << top + y;
        }
    }
}

}  // namespace
}  // namespace lumbra
