#pragma once

#include <array>
#include <cstdint>

#include "raster/Grid.h"
#include "raster/PenStroke.h"

namespace lumbra {

// A rectangle from corner to corner (in either order) outlined by a pen: the union of the pen's strokes
// along the four edges, so a wide pen has rounded outer corners and coinciding corners give one pen disc.
// Its interior is what the outline encloses; outline and interior together make the filled box.
class BoxShape {
public:
    BoxShape(PixelPoint corner1, PixelPoint corner2, int penWidth);

    std::int64_t firstRow() const { return top_.firstRow(); }
    std::int64_t lastRow() const { return bottom_.lastRow(); }
    // Rows in this run all look alike: only the side edges cross them. Empty for low boxes.
    Span repeatedRows() const;

    // The outline's pixels of a row as sorted, separate runs: one, or two with the interior between.
    struct Runs {
        std::array<Span, 4> runs;
        int count = 0;
    };
    Runs outline(std::int64_t y) const;

private:
    struct Corners {
        PixelPoint topLeft;
        PixelPoint bottomRight;
    };
    BoxShape(Corners corners, int penWidth);

    PenStroke top_;
    PenStroke bottom_;
    PenStroke left_;
    PenStroke right_;
};

}  // namespace lumbra
