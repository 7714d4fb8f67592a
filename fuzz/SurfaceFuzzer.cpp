// Random sequences of drawing calls on a small surface. After each call, every pixel that changed lies in
// the rectangle the call returned, that rectangle lies on the surface, no top byte changed, and a draw
// mode outside 1 to 16 changed nothing.

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "FuzzChecks.h"
#include "FuzzInput.h"
#include "raster/Surface.h"

namespace {

using lumbra::PixelRect;
using lumbra::ShapeStyle;
using lumbra::Surface;
using lumbra::fuzz::FuzzInput;
using lumbra::fuzz::require;

constexpr int kLargestSide = 96;
constexpr int kMostCalls = 48;

// Coordinates of every kind a caller can pass: whole and half pixels near the surface (the ties of the
// rounding rule), anything in a wide range, and any bit pattern at all (NaN, infinities, denormals).
float coordinate(FuzzInput& data, int side) {
    switch (data.between(0, 3)) {
        case 0:
            return float(data.between(-24, side + 24));
        case 1:
            return float(data.between(-48, 2 * side + 48)) / 2.0f;
        case 2:
            return float(data.take<std::int32_t>()) / 256.0f;
        default:
            return std::bit_cast<float>(data.take<std::uint32_t>());
    }
}

ShapeStyle style(FuzzInput& data) {
    const auto colour = data.take<std::uint32_t>();
    const int width = data.choice() ? data.between(-2, 24) : data.take<int>();
    const int drawMode = data.between(-1, 18);
    return ShapeStyle::solidPen(colour, width, drawMode);
}

std::optional<std::uint32_t> interior(FuzzInput& data) {
    if (!data.choice()) return std::nullopt;
    return data.take<std::uint32_t>();
}

PixelRect drawOne(FuzzInput& data, Surface& surface, const ShapeStyle& style) {
    const int w = surface.width(), h = surface.height();
    switch (data.between(0, 4)) {
        case 0: {
            const float x1 = coordinate(data, w), y1 = coordinate(data, h);
            const float x2 = coordinate(data, w), y2 = coordinate(data, h);
            return surface.line(x1, y1, x2, y2, style);
        }
        case 1: {
            const float x1 = coordinate(data, w), y1 = coordinate(data, h);
            const float x2 = coordinate(data, w), y2 = coordinate(data, h);
            return surface.box(x1, y1, x2, y2, style.withFill(interior(data)));
        }
        case 2: {
            const float x1 = coordinate(data, w), y1 = coordinate(data, h);
            const float x2 = coordinate(data, w), y2 = coordinate(data, h);
            return surface.box(x1, y1, x2, y2, style.filledWithPen());
        }
        case 3: {
            const float x = coordinate(data, w), y = coordinate(data, h);
            const float radius = coordinate(data, std::max(w, h));
            return surface.circle(x, y, radius, style.withFill(interior(data)));
        }
        default: {
            const float x = coordinate(data, w), y = coordinate(data, h);
            return surface.point(x, y, style);
        }
    }
}

bool inside(const PixelRect& rect, int x, int y) {
    return x >= rect.left && y >= rect.top && std::int64_t(x) < std::int64_t(rect.left) + rect.width &&
           std::int64_t(y) < std::int64_t(rect.top) + rect.height;
}

void checkCall(const Surface& before, const Surface& after, const PixelRect& touched,
               const ShapeStyle& style) {
    const bool knownMode = style.drawMode >= 1 && style.drawMode <= 16;
    if (!touched.isEmpty()) {
        require(knownMode);
        require(touched.left >= 0 && touched.top >= 0);
        require(std::int64_t(touched.left) + touched.width <= after.width());
        require(std::int64_t(touched.top) + touched.height <= after.height());
    }
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const std::uint32_t was = before.pixel(x, y), now = after.pixel(x, y);
            if (was == now) continue;
            require(inside(touched, x, y));
            require((was >> 24) == (now >> 24));
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzInput data(bytes, size);
    const int width = data.between(0, kLargestSide);
    const int height = data.between(0, kLargestSide);
    Surface surface(width, height);
    // A background of differing pixels, so that an operation that changes any of them shows.
    std::uint32_t seed = data.take<std::uint32_t>() | 1u;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            surface.setPixel(x, y, seed);
        }
    for (int call = 0; call < kMostCalls && !data.empty(); ++call) {
        const Surface before = surface;
        const ShapeStyle drawing = style(data);
        const PixelRect touched = drawOne(data, surface, drawing);
        checkCall(before, surface, touched, drawing);
    }
    return 0;
}
