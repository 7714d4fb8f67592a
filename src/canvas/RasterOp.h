#pragma once

#include <cstddef>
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

    // Contiguous pixels in blocks of a fixed size, which the compiler turns into vector instructions even
    // at -O2, so that the copy-pen modes cost no more than a masked store and the inversion no more than a
    // memory copy. The operation is read into locals first, or every store could change it.
    void apply(std::uint32_t* first, std::uint32_t* last) const {
        const std::uint32_t k = keep, f = flip;
        constexpr std::ptrdiff_t kBlock = 8;
        for (; last - first >= kBlock; first += kBlock)
            for (std::ptrdiff_t i = 0; i < kBlock; ++i) first[i] = (first[i] & k) ^ f;
        for (; first != last; ++first) *first = (*first & k) ^ f;
    }
};

}  // namespace lumbra
