/*
 * Builds a box outline from four pen strokes, one per edge, over corners first sorted so that
 * their order does not matter. For a row it collects the strokes' spans, sorts them and merges
 * them into separate runs.
 */
#include "raster/BoxShape.h"

#include <algorithm>

namespace lumbra {
BoxShape::BoxShape(PixelPoint corner1, PixelPoint corner2, int penWidth)
    : BoxShape(Corners{{std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y)},
                       {std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y)}},
               penWidth) {}

BoxShape::BoxShape(Corners c, int penWidth)
    : top_(c.topLeft, {c.bottomRight.x, c.topLeft.y}, penWidth),
      bottom_({c.topLeft.x, c.bottomRight.y}, c.bottomRight, penWidth),
      left_(c.topLeft, {c.topLeft.x, c.bottomRight.y}, penWidth),
      right_({c.bottomRight.x, c.topLeft.y}, c.bottomRight, penWidth) {}

// If the top stroke ends on row 10 and the bottom one starts on row 11, this gives {11, 10}, an
// empty span.
Span BoxShape::repeatedRows() const { return {top_.lastRow() + 1, bottom_.firstRow() - 1}; }

BoxShape::Runs BoxShape::outline(std::int64_t y) const {
    // The edges' spans in order of their left ends ...
    std::array<Span, 4> parts;
    std::size_t count = 0;
    for (const PenStroke* edge : {&top_, &bottom_, &left_, &right_}) {
        const std::optional<Span> span = edge->span(y);
        if (!span) continue;
        std::size_t i = count++;
        for (; i > 0 && parts[i - 1].left > span->left; --i) parts[i] = parts[i - 1];
        parts[i] = *span;
    }
    // ... joined where they overlap or touch.
    Runs result;
    for (std::size_t i = 0; i < count; ++i) {
        Span* last = result.count > 0 ? &result.runs[std::size_t(result.count - 1)] : nullptr;
        // Spans include both ends, hence the + 1: {3, 5} and {6, 9} become {3, 9}, while {7, 9}
        // would start a new run.
        if (last && parts[i].left <= last->right + 1)
            last->right = std::max(last->right, parts[i].right);
        else
            result.runs[std::size_t(result.count++)] = parts[i];
    }
    return result;
}

}  // namespace lumbra
