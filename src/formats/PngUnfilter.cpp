#include "formats/PngUnfilter.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/PngRowFilter.h"

namespace lumbra {
namespace {

// One pixel's bytes, each in a 16-bit lane so that sums and differences of three bytes cannot overflow.
// GCC's vector types become SSE2 here (NEON on ARM); only loading and storing, which GCC's generic
// conversions make a dozen instructions of, are SSE2's own where it is there.
using Lanes = std::int16_t __attribute__((vector_size(16)));

Lanes load(const std::uint8_t* at) {
#if defined(__SSE2__)
    return Lanes(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128()));
#else
    using EightBytes = std::uint8_t __attribute__((vector_size(8)));
    EightBytes bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
#endif
}

// Only the pixel's own bytes: the bytes after it are the next pixel's, still filtered. The lanes hold
// bytes already.
template <int kPixelBytes>
void store(std::uint8_t* at, Lanes pixel) {
#if defined(__SSE2__)
    const std::uint64_t bytes =
        std::uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(__m128i(pixel), __m128i(pixel))));
#else
    using EightBytes = std::uint8_t __attribute__((vector_size(8)));
    const EightBytes bytes = __builtin_convertvector(pixel, EightBytes);
#endif
    std::memcpy(at, &bytes, kPixelBytes);
}

Lanes magnitude(Lanes value) { return value < 0 ? -value : value; }

// Each filter adds to a byte the prediction from its neighbours: a to the left, b above, c above left
// (zero past the left edge); the sums are taken modulo 256.
template <int kPixelBytes>
void unfilterSub(std::uint8_t* row, std::size_t bytes) {
    Lanes a{};
    for (std::size_t at = 0; at < bytes; at += kPixelBytes) {
        a = (load(row + at) + a) & 0xFF;
        store<kPixelBytes>(row + at, a);
    }
}

// Sixteen bytes at a time, into the slack past the row's end.
void unfilterUp(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
    using SixteenBytes = std::uint8_t __attribute__((vector_size(16)));
    for (std::size_t at = 0; at < bytes; at += sizeof(SixteenBytes)) {
        SixteenBytes sum, add;
        std::memcpy(&sum, row + at, sizeof sum);
        std::memcpy(&add, above + at, sizeof add);
        sum += add;
        std::memcpy(row + at, &sum, sizeof sum);
    }
}

template <int kPixelBytes>
void unfilterAverage(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
    Lanes a{};
    for (std::size_t at = 0; at < bytes; at += kPixelBytes) {
        a = (load(row + at) + ((a + load(above + at)) >> 1)) & 0xFF;
        store<kPixelBytes>(row + at, a);
    }
}

// Paeth predicts the neighbour nearest to a + b - c, preferring a, then b, on ties; the result is the
// unfiltered pixel.
Lanes paeth(Lanes filtered, Lanes a, Lanes b, Lanes c) {
    const Lanes towardA = b - c, towardB = a - c;  // p - a and p - b
    const Lanes pa = magnitude(towardA), pb = magnitude(towardB), pc = magnitude(towardA + towardB);
    const Lanes predicted = ((pa > pb) | (pa > pc)) ? (pb > pc ? c : b) : a;
    return (filtered + predicted) & 0xFF;
}

template <int kPixelBytes>
void unfilterPaeth(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
    Lanes a{}, c{};
    for (std::size_t at = 0; at < bytes; at += kPixelBytes) {
        const Lanes b = load(above + at);
        a = paeth(load(row + at), a, b, c);
        c = b;
        store<kPixelBytes>(row + at, a);
    }
}

// Each pixel waits for the one to its left, a chain that leaves most of the processor idle; two rows
// unfiltered side by side run two chains at once, the second row's pixel taking the first row's just made.
template <int kPixelBytes>
void unfilterPaethPair(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* above,
                       std::size_t bytes) {
    Lanes a{}, c{}, secondA{}, secondC{};
    for (std::size_t at = 0; at < bytes; at += kPixelBytes) {
        const Lanes b = load(above + at);
        a = paeth(load(first + at), a, b, c);
        c = b;
        store<kPixelBytes>(first + at, a);
        secondA = paeth(load(second + at), secondA, a, secondC);
        secondC = a;
        store<kPixelBytes>(second + at, secondA);
    }
}

template <int kPixelBytes>
bool unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
    switch (PngFilter(filter)) {
        case PngFilter::None:
            return true;
        case PngFilter::Sub:
            unfilterSub<kPixelBytes>(row, bytes);
            return true;
        case PngFilter::Up:
            unfilterUp(row, above, bytes);
            return true;
        case PngFilter::Average:
            unfilterAverage<kPixelBytes>(row, above, bytes);
            return true;
        case PngFilter::Paeth:
            unfilterPaeth<kPixelBytes>(row, above, bytes);
            return true;
    }
    return false;
}

template <int kPixelBytes>
bool unfilterRows(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* above, std::size_t bytes) {
    constexpr auto kPaeth = std::uint8_t(PngFilter::Paeth);
    if (second != nullptr && first[0] == kPaeth && second[0] == kPaeth) {
        unfilterPaethPair<kPixelBytes>(first + 1, second + 1, above, bytes);
        return true;
    }
    return unfilter<kPixelBytes>(first[0], first + 1, above, bytes) &&
           (second == nullptr || unfilter<kPixelBytes>(second[0], second + 1, first + 1, bytes));
}

}  // namespace

bool unfilterPngRows(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* above, std::size_t bytes,
                     int pixelBytes) {
    switch (pixelBytes) {
        case 2:
            return unfilterRows<2>(first, second, above, bytes);
        case 4:
            return unfilterRows<4>(first, second, above, bytes);
        case 6:
            return unfilterRows<6>(first, second, above, bytes);
        default:
            return unfilterRows<8>(first, second, above, bytes);
    }
}

}  // namespace lumbra
