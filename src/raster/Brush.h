#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "raster/RasterOp.h"

namespace lumbra {

// The six hatches of the classic platform, as 8 x 8 cells.
enum class Hatch { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };

// What fills an area: one colour, or an 8 x 8 pattern of colours repeated from the surface's top left
// corner. Cells of a pattern may be left out (the gaps of a hatch over a transparent background): the
// pixels under them stay as they are. A pattern's cells are shared by the brush's copies, so a brush is
// small to copy and to keep, as every drawing style and every kept canvas call holds one.
class Brush {
public:
    static Brush solid(std::uint32_t colour);
    // Cell (x, y) is colours[y * 8 + x]; bit y * 8 + x of `shown` says whether it is painted.
    static Brush pattern(const std::array<std::uint32_t, 64>& colours, std::uint64_t shown = ~0ull);
    // The hatch's lines in `colour`, the cells between them in `background`, or left out when none.
    static Brush hatched(Hatch hatch, std::uint32_t colour, std::optional<std::uint32_t> background);

    bool isSolid() const { return !cells_; }
    std::uint32_t colourAt(std::int64_t x, std::int64_t y) const {
        return cells_ ? (*cells_)[cell(x, y)] : colour_;
    }
    bool shownAt(std::int64_t x, std::int64_t y) const { return shown_ >> cell(x, y) & 1; }

private:
    static std::size_t cell(std::int64_t x, std::int64_t y) { return std::size_t((y & 7) * 8 + (x & 7)); }

    std::uint32_t colour_ = 0;  // of a solid brush
    std::shared_ptr<const std::array<std::uint32_t, 64>> cells_;
    std::uint64_t shown_ = ~0ull;
};

// A brush through a binary raster operation: D = (D & keep) ^ flip with keep and flip per cell of the
// pattern; a cell left out keeps its pixel.
class BrushOp {
public:
    // None for a draw mode outside 1 to 16.
    static std::optional<BrushOp> of(const Brush& brush, int drawMode);
    static BrushOp uniform(RasterOp op);

    bool isUniform() const { return uniform_; }
    const RasterOp& uniformOp() const { return cells_[0]; }
    // The operation of the cell that column x of row y falls on.
    const RasterOp& at(std::int64_t x, std::int64_t y) const {
        return cells_[std::size_t((y & 7) * 8 + (x & 7))];
    }

private:
    bool uniform_ = true;
    std::array<RasterOp, 64> cells_{};
};

}  // namespace lumbra
