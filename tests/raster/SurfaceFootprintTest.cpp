/*
 * Draws a table of shapes on small surfaces and compares the pixels they cover. Each table entry
 * wraps one Surface call in a callback that takes a style, an optional fill colour and an offset,
 * so both tests can run the same shapes with their own colours and place. The first test compares
 * inverting with plain painting to find pixels combined twice or missed. The second compares a
 * clipped shape with the same shape drawn whole on a larger surface.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SurfacePictures.h"
#include "raster/Surface.h"

namespace lumbra {
namespace {

using Draw = std::function<PixelRect(Surface&, const ShapeStyle&, std::optional<std::uint32_t> fill, float dx,
                                     float dy)>;

// The callback returns the rectangle that the drawing call reports as touched. The name only
// labels failures.
struct Shape {
    const char* name;
    Draw draw;
};

Shape segment(const char* name, float x1, float y1, float x2, float y2) {
    // The coordinates are captured by value because the callback outlives the factory's
    // parameters. A segment has no inside, so the fill goes unused.
    return {name, [=](Surface& s, const ShapeStyle& p, std::optional<std::uint32_t>, float dx, float dy) {
                return s.line(x1 + dx, y1 + dy, x2 + dx, y2 + dy, p);
            }};
}

Shape box(const char* name, float x1, float y1, float x2, float y2, bool withFill) {
    return {name,
            [=](Surface& s, const ShapeStyle& p, std::optional<std::uint32_t> fill, float dx, float dy) {
                // Both corners move by the same offset, which keeps the box's size. Without
                // withFill the caller's fill colour is replaced by nullopt.
                return s.box(x1 + dx, y1 + dy, x2 + dx, y2 + dy, p.withFill(withFill ? fill : std::nullopt));
            }};
}

Shape filledBox(const char* name, float x1, float y1, float x2, float y2) {
    return {name, [=](Surface& s, const ShapeStyle& p, std::optional<std::uint32_t>, float dx, float dy) {
                return s.box(x1 + dx, y1 + dy, x2 + dx, y2 + dy, p.filledWithPen());
            }};
}

Shape circle(const char* name, float x, float y, float radius, bool withFill) {
    return {name,
            [=](Surface& s, const ShapeStyle& p, std::optional<std::uint32_t> fill, float dx, float dy) {
                // Only the centre moves; the radius is a length and takes no offset.
                return s.circle(x + dx, y + dy, radius, p.withFill(withFill ? fill : std::nullopt));
            }};
}

Shape dot(const char* name, float x, float y) {
    return {name, [=](Surface& s, const ShapeStyle& p, std::optional<std::uint32_t>, float dx, float dy) {
                return s.point(x + dx, y + dy, p);
            }};
}

// Shapes on a 40 x 30 surface, many of them crossing its edges.
const std::vector<Shape> kShapes = {
    segment("flat segment", 3, 4, 35, 12),
    segment("steep segment", 30, 2, 21, 27),
    segment("diagonal segment", 2, 27, 27, 2),
    segment("horizontal segment", 36, 15, 4, 15),
    segment("vertical segment", 8, 28, 8, 1),
    segment("segment from far outside", -50, -20, 30, 20),
    segment("segment through the corner", -5, 20, 15, 40),
    box("box", 5, 4, 30, 22, false),
    box("box with fill", 30, 25, 6, 5, true),
    box("box over the edges", -3, -2, 44, 33, true),
    box("low box with fill", 4, 10, 30, 12, true),
    box("narrow box with fill", 14, 2, 16, 26, true),
    filledBox("filled box", 4, 3, 24, 20),
    filledBox("filled box over the edge", 25, 10, 50, 40),
    circle("circle", 20, 15, 11, false),
    circle("circle with fill", 19, 14, 9.5f, true),
    circle("circle over the edge", 36, 3, 12, true),
    circle("small circle with fill", 10, 10, 2, true),
    circle("circle of radius 0", 12, 17, 0, false),
    dot("dot", 20, 15),
    dot("dot on the edge", 0, 29),
};

// A top byte other than zero, so that a write which clears or inverts it shows up: inverted, 0x5A
// would become 0xA5.
constexpr std::uint32_t kTopByte = 0x5A000000u;

// Drawing once in mode 6 on black inverts exactly the pixels that mode 13 covers: a pixel hit twice
// would be black again and missing.
TEST(SurfaceFootprintTest, EveryShapeCombinesEachPixelItCoversExactlyOnce) {
    for (const Shape& shape : kShapes) {
        // Wide pens make a shape's own parts overlap: the low box's top and bottom edges are two
        // rows apart, so at width 7 they share rows that must still be inverted once.
        for (const int width : {1, 2, 3, 4, 7, 10}) {
            SCOPED_TRACE(testing::Message() << shape.name << ", width " << width);
            Surface inverted(40, 30, kTopByte);
            // Pen and fill colours differ here and neither is the ink, yet the expected result is
            // the ink: mode 6 must ignore both.
            const PixelRect invertedRect =
                shape.draw(inverted, ShapeStyle::solidPen(0x123456u, width, 6), 0x654321u, 0, 0);
            Surface covered(40, 30, kTopByte);
            // Pen and fill are both the ink, so that border and inside count alike in the
            // footprint.
            const PixelRect coveredRect =
                shape.draw(covered, ShapeStyle::solidPen(kInk, width, 13), kInk, 0, 0);

            const PixelSet footprint = inked(covered);
            // A shape that drew nothing in either mode would pass the comparisons below, so an
            // empty footprint has to fail here.
            EXPECT_FALSE(footprint.empty());
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < 40; ++x) {
                    ASSERT_EQ(inverted.pixel(x, y), kTopByte | (footprint.count({x, y}) ? kInk : 0u))
                        << "at " << x << ", " << y;
                    ASSERT_EQ(covered.pixel(x, y) & 0xFF000000u, kTopByte);
                }
            }
            // The reported rectangle must be the tight bounds of the pixels on the surface, with
            // the parts beyond its edges left out.
            EXPECT_EQ(invertedRect, boundingRect(footprint));
            EXPECT_EQ(coveredRect, boundingRect(footprint));
        }
    }
}

// The same shapes on a surface three times the size, moved to its middle: the small surface must show
// exactly the middle of the large one.
TEST(SurfaceFootprintTest, AClippedShapeShowsThePixelsOfTheWholeShape) {
    for (const Shape& shape : kShapes) {
        for (const int width : {1, 2, 5}) {
            SCOPED_TRACE(testing::Message() << shape.name << ", width " << width);
            Surface small(40, 30);
            shape.draw(small, ShapeStyle::solidPen(kInk, width, 13), kFillColour, 0, 0);
            Surface large(120, 90);
            // The offset equals the small surface's size, which puts its area in the middle third.
            // The box from -3 to 44 then runs from 37 to 84 and lies wholly inside the 120
            // columns.
            shape.draw(large, ShapeStyle::solidPen(kInk, width, 13), kFillColour, 40, 30);
            EXPECT_EQ(picture(small), picture(large, 40, 30, 40, 30));
        }
    }
}

}  // namespace
}  // namespace lumbra
