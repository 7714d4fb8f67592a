#include "formats/PngSixteenBitRows.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "formats/FormatError.h"
#include "formats/PngUnfilter.h"

namespace lumbra {
namespace {

using Samples = std::uint16_t __attribute__((vector_size(16)));
using Wide = std::uint32_t __attribute__((vector_size(32)));
using SixteenBytes = std::uint8_t __attribute__((vector_size(16)));

// Eight samples, big-endian in the row, to 8 bits each in their low bytes, rounded to the nearest as
// png_set_scale_16 rounds: (v * 255 + 32895) >> 16 is the high half of v * 255, plus one when its low
// half is 32641 or more.
Samples scaled(const std::uint8_t* samples) {
    Samples value;
    std::memcpy(&value, samples, sizeof value);
    value = value >> 8 | value << 8;
    const Samples high = __builtin_convertvector((__builtin_convertvector(value, Wide) * 255) >> 16, Samples);
    return high - Samples(value * 255 >= 32641);
}

// Sixteen samples at a time; `count` is rounded up to sixteen, into the rows' unfilter slack and the
// output's own.
void scaleSamples(const std::uint8_t* samples, std::uint8_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; i += 16) {
        const SixteenBytes low = SixteenBytes(scaled(samples + 2 * i)),
                           high = SixteenBytes(scaled(samples + 2 * i + 16));
        const SixteenBytes bytes =
            __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        std::memcpy(out + i, &bytes, sizeof bytes);
    }
}

std::uint32_t grey(std::uint32_t level) { return level * 0x010101u; }

// The 8-bit samples of a row, one pixel after the other, as 0xAARRGGBB.
void makePixels(const std::uint8_t* eight, std::uint32_t* out, std::size_t width, int channels) {
    switch (channels) {
        case 1:
            for (std::size_t x = 0; x < width; ++x) out[x] = 0xFF000000u | grey(eight[x]);
            break;
        case 2:
            for (std::size_t x = 0; x < width; ++x)
                out[x] = std::uint32_t(eight[2 * x + 1]) << 24 | grey(eight[2 * x]);
            break;
        case 3:
            for (std::size_t x = 0; x < width; ++x)
                out[x] = 0xFF000000u | std::uint32_t(eight[3 * x]) << 16 |
                         std::uint32_t(eight[3 * x + 1]) << 8 | eight[3 * x + 2];
            break;
        default:
            for (std::size_t x = 0; x < width; ++x)
                out[x] = std::uint32_t(eight[4 * x + 3]) << 24 | std::uint32_t(eight[4 * x]) << 16 |
                         std::uint32_t(eight[4 * x + 1]) << 8 | eight[4 * x + 2];
            break;
    }
}

// Each pixel whose samples are the tRNS colour's, all 16 bits of each, turns transparent.
void clearTransparent(const std::uint8_t* samples, std::uint32_t* out, std::size_t width,
                      const SixteenBitLayout& layout) {
    std::array<std::uint8_t, 6> key{};
    for (int c = 0; c < layout.channels; ++c) {
        key[std::size_t(2 * c)] = std::uint8_t((*layout.transparent)[std::size_t(c)] >> 8);
        key[std::size_t(2 * c + 1)] = std::uint8_t((*layout.transparent)[std::size_t(c)]);
    }
    const std::size_t pixelBytes = 2 * std::size_t(layout.channels);
    for (std::size_t x = 0; x < width; ++x)
        if (std::memcmp(samples + x * pixelBytes, key.data(), pixelBytes) == 0) out[x] &= 0x00FFFFFFu;
}

}  // namespace

void readSixteenBitRows(PngImageData& data, const SixteenBitLayout& layout, Surface& pixels) {
    const std::size_t width = std::size_t(pixels.width());
    const std::size_t sampleCount = width * std::size_t(layout.channels);
    const std::size_t bytes = 2 * sampleCount;
    // Rows are unfiltered two at a time (see unfilterPngRows) under the last row of the pair before; each
    // buffer holds a filter byte, the row and the slack. The first is zeros, the row above the picture.
    const std::size_t stride = 1 + bytes + kPngUnfilterSlack;
    std::vector<std::uint8_t> rows(3 * stride), eight(sampleCount + 16);
    std::uint8_t *above = rows.data(), *first = above + stride, *second = first + stride;
    const int height = pixels.height();
    for (int y = 0; y < height; y += 2) {
        const bool pair = y + 1 < height;
        data.read({first, 1 + bytes});
        if (pair) data.read({second, 1 + bytes});
        if (!unfilterPngRows(first, pair ? second : nullptr, above + 1, bytes, 2 * layout.channels))
            refusePicture("fila PNG con un tipo de filtro desconocido");
        for (int row = 0; row < (pair ? 2 : 1); ++row) {
            const std::uint8_t* samples = (row == 0 ? first : second) + 1;
            std::uint32_t* out = pixels.bits() + std::size_t(y + row) * width;
            scaleSamples(samples, eight.data(), sampleCount);
            makePixels(eight.data(), out, width, layout.channels);
            if (layout.transparent) clearTransparent(samples, out, width, layout);
        }
        std::swap(above, second);  // the pair's last row is above the next pair
        std::swap(first, second);
    }
}

}  // namespace lumbra
