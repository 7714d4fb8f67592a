#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace lumbra {
// D = (D & keep) ^ flip over the pixels, chosen at start for the processor: AVX-512, AVX2 or SSE2.
void applyToLongSpan(std::uint32_t* first, std::uint32_t* last, std::uint32_t keep, std::uint32_t flip);

// A binary raster operation of the sixteen, reduced to D = (D & keep) ^ flip for one colour. keep always
// holds the top byte of the pixel, so drawing changes only the 24 colour bits.
struct RasterOp {
    std::uint32_t keep = 0xFFFFFFFFu;
    std::uint32_t flip = 0;

    // The operation of draw mode 1 to 16 with this colour (its top byte is ignored); none for other modes.
    static std::optional<RasterOp> forMode(int mode, std::uint32_t colour);

    // Contiguous pixels. A short span (the dots of a thin line) is done here; a longer one goes to the
    // widest vector instructions that the processor running the program has, so that the copy-pen modes
    // cost no more than a masked store and the inversion no more than a memory copy.
    void apply(std::uint32_t* first, std::uint32_t* last) const {
        if (last - first >= kLongSpan) {
            applyToLongSpan(first, last, keep, flip);
            return;
        }
        // The operation is read into locals first, or every store could change it.
        const std::uint32_t k = keep, f = flip;
        for (; first != last; ++first) *first = (*first & k) ^ f;
    }

    static constexpr std::ptrdiff_t kLongSpan = 16;
};

}  // namespace lumbra
