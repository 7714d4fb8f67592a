#pragma once

#include <cstdint>
#include <span>

#include "raster/Grid.h"
#include "raster/Surface.h"

namespace lumbra {

// The rows of a surface with `rows` rows that the segments of chains reach, each segment widened by
// `margin` rows above and below and counted apart: about the spans that scanning the chains gathers.
// Chain i is the next counts[i] points; a closed chain has a segment back to its first point.
std::uint64_t rowsReached(std::span<const PixelPoint> points, std::span<const int> counts, bool closed,
                          std::int64_t margin, std::int64_t rows);

// Paints a shape band by band: paintBand(first, last) gathers and paints rows first..last, and the
// bands cover rows first..last of the shape, each about kBandSpans of its `spans`, so that a shape's
// spans are held one band at a time (a polygon whose thousands of edges all cross every row would
// otherwise hold edges times rows of them). Returns the union of what the bands touched.
template <class PaintBand>
PixelRect paintInBands(std::int64_t first, std::int64_t last, std::uint64_t spans, PaintBand paintBand) {
    constexpr std::uint64_t kBandSpans = std::uint64_t{1} << 16;
    if (first > last) return {};
    const std::uint64_t rows = std::uint64_t(last - first + 1);
    const std::uint64_t bands = std::max<std::uint64_t>(1, spans / kBandSpans);
    const std::int64_t bandRows = std::int64_t(std::max<std::uint64_t>(1, (rows + bands - 1) / bands));
    PixelRect touched;
    for (std::int64_t top = first; top <= last; top += bandRows)
        touched = touched.united(paintBand(top, std::min(top + bandRows - 1, last)));
    return touched;
}

}  // namespace lumbra
