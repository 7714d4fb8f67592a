#pragma once

#include <cstdint>
#include <optional>

namespace lumbra {

// A binary raster operation of the sixteen, reduced to D = (D & keep) ^ flip for one colour. keep always
// holds the top byte of the pixel, so drawing changes only the 24 colour bits.
struct RasterOp {
    std::uint32_t keep = 0xFFFFFFFFu;
    std::uint32_t flip = 0;

    // The operation of draw mode 1 to 16 with this colour (its top byte is ignored); none for other modes.
    static std::optional<RasterOp> forMode(int mode, std::uint32_t colour);

    // A plain loop over contiguous pixels, so that the compiler vectorises it: the copy-pen modes cost
    // no more than a masked store, the inversion no more than a memory copy.
    void apply(std::uint32_t* first, std::uint32_t* last) const {
        for (; first != last; ++first) *first = (*first & keep) ^ flip;
    }
};

}  // namespace lumbra
