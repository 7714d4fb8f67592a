#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "raster/Grid.h"
#include "raster/PixelMemory.h"
#include "raster/RowSpans.h"
#include "raster/ShapeStyle.h"
#include "raster/TernaryOp.h"

namespace lumbra {

// A rectangle of whole pixels; the result of a primitive is the area it touched, for repainting.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    PixelRect united(const PixelRect& other) const;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a blit puts its pixels: the box from (x, y) spanning width x height pixels; a negative width or
// height runs the other way from (x, y) and mirrors the source along that axis.
struct BlitTarget {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

class Surface;

// What the primitives have combined into a surface: the spans they were given, on the surface or not,
// and the pixels they combined. A player of recorded drawing keeps within a budget by it.
struct DrawingWork {
    std::uint64_t spans = 0;
    std::uint64_t pixels = 0;
};

// The part of a picture that a blit reads: width x height pixels from (x, y), which may reach beyond
// the picture (those pixels are not read and their targets left alone). Signs mirror as BlitTarget's do.
struct BlitSource {
    const Surface* pixels = nullptr;
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Pixels plus the drawing primitives. Pixels are 32 bits, 0x..RRGGBB, row after row with no padding,
// the layout of QImage::Format_RGB32. Drawing combines only the 24 colour bits and leaves the top byte
// of every pixel as it was. Coordinates are pixels as floats; pixel (i, j) is the point (i, j).
// Each primitive covers each pixel at most once, is clipped to the surface before it is rasterised and
// costs in proportion to the pixels it touches, never to the size of the surface.
class Surface {
public:
    Surface() = default;
    // Empty when width or height is 0 or less; throws std::bad_alloc when the pixels cannot be held.
    Surface(int width, int height, std::uint32_t colour = 0);
    // The same, its pixels unwritten: for a surface that the caller writes whole before reading it.
    static Surface unfilled(int width, int height);
    // A copy of a frozen surface shares its memory until it writes there (see PixelMemory::copy).
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    // A surface moved from is empty.
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    std::uint32_t* bits() { return pixels_.data(); }
    const std::uint32_t* bits() const { return pixels_.data(); }
    std::uint32_t pixel(int x, int y) const {
        return pixels_.data()[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    }
    void setPixel(int x, int y, std::uint32_t value) {
        pixels_.data()[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = value;
    }
    void fill(std::uint32_t colour);
    // The pixels are never written again, as a picture's: copies can share them (see PixelMemory).
    void freeze() { pixels_.freeze(); }

    // The drawing done on this surface so far (copies and moves of its pixels leave it as it is).
    const DrawingWork& work() const { return work_; }
    void countWork(std::uint64_t spans, std::uint64_t pixels) {
        work_.spans += spans;
        work_.pixels += pixels;
    }

    // Every primitive draws in a ShapeStyle (a pen, a brush, a raster operation and a clip region) and
    // combines each pixel once. Boxes, circles, ellipses and dots draw their pen solid; dashes are for
    // lines and the outlines of chains, polygons and rectangles.

    // A segment from (x1, y1) to (x2, y2) with the pen (the brush is not used): the start pixel drawn, the
    // end pixel not (width 1); wider pens cover the band along it plus a round cap at each end. Nothing
    // when the ends round to one pixel.
    PixelRect line(float x1, float y1, float x2, float y2, const ShapeStyle& style);
    // The rectangle with these opposite corners (both spanned), outlined with the pen, the inside of the
    // outline covered with the brush. A brush of the pen's colour covers it whole, outline area included,
    // in one pass; without a pen the brush covers the rectangle.
    PixelRect box(float x1, float y1, float x2, float y2, const ShapeStyle& style);
    // The circle of this radius about (x, y), outlined with the pen, its inside covered with the brush;
    // without a pen the brush covers the whole circle.
    PixelRect circle(float x, float y, float radius, const ShapeStyle& style);
    // One dot of the pen's width centred on the rounded position (the brush is not used).
    PixelRect point(float x, float y, const ShapeStyle& style);
    // The chain of segments through the points, with the pen (the brush is not used).
    PixelRect polyline(std::span<const PixelPoint> points, const ShapeStyle& style);
    // Closed polygons, polygon i being the next counts[i] points: the edges with the pen, the pixels inside
    // by the fill rule (see PolygonFill.h) with the brush.
    PixelRect polygons(std::span<const PixelPoint> points, std::span<const int> counts, FillRule rule,
                       const ShapeStyle& style);
    // The polygon through the four corners of the box from topLeft to bottomRight, as polygons() draws it:
    // the outline spans both corners, and a brush without a pen leaves out the last column and row.
    PixelRect rectangle(PixelPoint topLeft, PixelPoint bottomRight, const ShapeStyle& style);
    // The ellipse in the box with these opposite corners (both spanned), outlined as circle() outlines;
    // without a pen the brush covers the whole ellipse.
    PixelRect ellipse(PixelPoint corner1, PixelPoint corner2, const ShapeStyle& style);
    // Every pixel of the area with the brush (the pen is not used; rows of `area` beyond the surface are
    // ignored).
    PixelRect fill(const RowSpans& area, const ShapeStyle& style);
    // Every pixel of the region with the brush (the pen is not used).
    PixelRect fill(const ClipRegion& region, const ShapeStyle& style);
    // Blits combine through a ternary operation of their own, not the binary one of a style.
    // Each target pixel combined with the source pixel that falls on it (nearest, when the sizes differ)
    // and the brush's colour there, through the ternary operation. Without a source (or when the
    // operation does not read it) the source is black; without a brush the pattern is black.
    PixelRect blit(const BlitTarget& target, const BlitSource& source, TernaryOp op, const Brush* brush,
                   const ClipRegion* clip);

private:
    int width_ = 0;
    int height_ = 0;
    PixelMemory pixels_;
    DrawingWork work_;
};

}  // namespace lumbra
