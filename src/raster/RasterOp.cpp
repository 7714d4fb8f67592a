#include "raster/RasterOp.h"

#include <array>

namespace lumbra {
namespace {

enum class Term { Zero, Pen, NotPen, Ones };

struct ModeTerms {
    Term keep;
    Term flip;
};

// Mode n is entry n - 1; the comment is the mode's result, which equals (D & keep) ^ flip bit by bit.
constexpr std::array<ModeTerms, 16> kModes = {{
    {Term::Zero, Term::Zero},      // 1  0
    {Term::NotPen, Term::NotPen},  // 2  ~(P | D)
    {Term::NotPen, Term::Zero},    // 3  ~P & D
    {Term::Zero, Term::NotPen},    // 4  ~P
    {Term::Pen, Term::Pen},        // 5  P & ~D
    {Term::Ones, Term::Ones},      // 6  ~D
    {Term::Ones, Term::Pen},       // 7  P ^ D
    {Term::Pen, Term::Ones},       // 8  ~(P & D)
    {Term::Pen, Term::Zero},       // 9  P & D
    {Term::Ones, Term::NotPen},    // 10 ~(P ^ D)
    {Term::Ones, Term::Zero},      // 11 D
    {Term::Pen, Term::NotPen},     // 12 ~P | D
    {Term::Zero, Term::Pen},       // 13 P
    {Term::NotPen, Term::Ones},    // 14 P | ~D
    {Term::NotPen, Term::Pen},     // 15 P | D
    {Term::Zero, Term::Ones},      // 16 1
}};

constexpr std::uint32_t kColourBits = 0xFFFFFFu;

std::uint32_t value(Term term, std::uint32_t pen) {
    switch (term) {
        case Term::Zero:
            return 0;
        case Term::Pen:
            return pen;
        case Term::NotPen:
            return ~pen & kColourBits;
        case Term::Ones:
            return kColourBits;
    }
    return 0;
}

}  // namespace

// Blocks of a fixed size, which the compiler turns into vector instructions of the target's width even at
// -O2; the loader picks the widest clone that the processor has, SSE2 being the floor of every x86-64.
__attribute__((target_clones("avx512f", "avx2", "default"))) void applyToLongSpan(std::uint32_t* first,
                                                                                  std::uint32_t* last,
                                                                                  std::uint32_t keep,
                                                                                  std::uint32_t flip) {
    constexpr std::ptrdiff_t kBlock = 16;
    for (; last - first >= kBlock; first += kBlock)
        for (std::ptrdiff_t i = 0; i < kBlock; ++i) first[i] = (first[i] & keep) ^ flip;
    for (; first != last; ++first) *first = (*first & keep) ^ flip;
}

std::optional<RasterOp> RasterOp::forMode(int mode, std::uint32_t colour) {
    if (mode < 1 || mode > int(kModes.size())) return std::nullopt;
    const ModeTerms terms = kModes[std::size_t(mode - 1)];
    const std::uint32_t pen = colour & kColourBits;
    return RasterOp{value(terms.keep, pen) | ~kColourBits, value(terms.flip, pen)};
}

}  // namespace lumbra
