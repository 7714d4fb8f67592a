#include "formats/Adler32.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>

#include <algorithm>
#endif

namespace lumbra {

#if defined(__SSE2__)

namespace {

constexpr std::uint32_t kModulus = 65521;
// The most bytes summed before the sums must be reduced, so that the second cannot pass 32 bits
// (zlib's NMAX), a multiple of sixteen.
constexpr std::size_t kBlock = 5552;

std::uint64_t sumOfLanes64(__m128i lanes) {
    return std::uint64_t(_mm_cvtsi128_si64(lanes)) +
           std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes, lanes)));
}

std::uint64_t sumOfLanes32(__m128i lanes) {
    const __m128i pairs = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
    return std::uint32_t(
        _mm_cvtsi128_si32(_mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(2, 3, 0, 1)))));
}

}  // namespace

// Over n bytes the first sum grows by their total, and the second by n times the first sum before them
// plus each byte times the bytes from it to the end. In steps of sixteen: each step's bytes count sixteen
// times for every step after them (`before`, the totals of the steps so far, summed at each step), and 16
// down to 1 within their own step (`weighed`).
std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t first = adler & 0xFFFF, second = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (count >= 16) {
        const std::size_t block = std::min(count, kBlock) / 16 * 16;
        __m128i totals = zero, before = zero, weighed = zero;
        for (std::size_t at = 0; at < block; at += 16) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            before = _mm_add_epi64(before, totals);
            totals = _mm_add_epi64(totals, _mm_sad_epu8(sixteen, zero));
            weighed = _mm_add_epi32(weighed, _mm_madd_epi16(_mm_unpacklo_epi8(sixteen, zero), weightsLow));
            weighed = _mm_add_epi32(weighed, _mm_madd_epi16(_mm_unpackhi_epi8(sixteen, zero), weightsHigh));
        }
        second = (second + block * first + 16 * sumOfLanes64(before) + sumOfLanes32(weighed)) % kModulus;
        first = (first + sumOfLanes64(totals)) % kModulus;
        bytes += block;
        count -= block;
    }
    for (std::size_t at = 0; at < count; ++at) {
        first += bytes[at];
        second += first;
    }
    return std::uint32_t((second % kModulus) << 16 | (first % kModulus));
}

#else

std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* bytes, std::size_t count) {
    return std::uint32_t(adler32_z(adler, bytes, count));
}

#endif

}  // namespace lumbra
