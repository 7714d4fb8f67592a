#pragma once

#include <cstdint>

#include "raster/RasterOp.h"

namespace lumbra {

// One of the 256 ternary raster operations, known by its code: bit (P << 2 | S << 1 | D) of the code is
// the result for a pattern bit P, a source bit S and a destination bit D. Source copy is 0xCC, pattern
// copy 0xF0, destination inversion 0x55. Nothing is listed by hand: the code is the operation.
class TernaryOp {
public:
    explicit constexpr TernaryOp(std::uint8_t code) : code_(code) {}
    // The operation of a 32-bit raster operation as metafiles store it: the code is its third byte.
    static constexpr TernaryOp fromRop3(std::uint32_t rop) { return TernaryOp(std::uint8_t(rop >> 16)); }

    std::uint8_t code() const { return code_; }
    // Whether the result depends on the source, on the pattern.
    bool usesSource() const { return (code_ >> 2 & 0x33) != (code_ & 0x33); }
    bool usesPattern() const { return (code_ >> 4) != (code_ & 0x0F); }

    // The operation for one pattern and source colour, reduced to D = (D & keep) ^ flip on the 24 colour
    // bits: flip is the result where D is 0, and keep the bits where D = 1 gives another result.
    RasterOp reduce(std::uint32_t pattern, std::uint32_t source) const;

private:
    std::uint8_t code_;
};

}  // namespace lumbra
