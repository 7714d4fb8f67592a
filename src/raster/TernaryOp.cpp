#include "raster/TernaryOp.h"

namespace lumbra {

RasterOp TernaryOp::reduce(std::uint32_t pattern, std::uint32_t source) const {
    constexpr std::uint32_t kColourBits = 0xFFFFFFu;
    std::uint32_t whereDIsZero = 0, whereDIsOne = 0;
    // Each set bit of the code is one combination of P, S and D that gives 1.
    for (unsigned combination = 0; combination < 8; ++combination) {
        if ((code_ >> combination & 1) == 0) continue;
        const std::uint32_t p = combination & 4 ? pattern : ~pattern;
        const std::uint32_t s = combination & 2 ? source : ~source;
        (combination & 1 ? whereDIsOne : whereDIsZero) |= p & s;
    }
    return RasterOp{((whereDIsZero ^ whereDIsOne) & kColourBits) | ~kColourBits, whereDIsZero & kColourBits};
}

}  // namespace lumbra
