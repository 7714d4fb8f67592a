/*
 * Turns an icon's DIB into a Picture on one surface: the BMP decoder writes the pixels, then the
 * AND mask, where it counts, makes each of them either clear or fully opaque. The layout comes
 * first, since it sizes the surface and says where the mask lies.
 */
#include "formats/IconBitmap.h"

#include <algorithm>

#include "formats/BmpReader.h"

namespace lumbra {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

bool hasSomeAlpha(const Surface& pixels) {
    const std::uint32_t* first = pixels.bits();
    const std::uint32_t* last = first + std::size_t(pixels.width()) * std::size_t(pixels.height());
    return std::any_of(first, last, [](std::uint32_t pixel) { return pixel >= 0x01000000u; });
}

// The mask's rows come in the order of the pixels' rows, bottom-up unless the image is stored top-down.
void applyAndMask(std::span<const std::uint8_t> mask, const BmpLayout& layout, Surface& pixels) {
    const std::size_t width = std::size_t(layout.width);
    // Rounds up to whole 32-bit words: a width of 33 takes (33 + 31) / 32 * 4 = 8 bytes.
    const std::size_t stride = (width + 31) / 32 * 4;
    // The division drops a row that is cut short, so no read goes past the mask's end.
    const std::size_t rows = std::min(mask.size() / stride, std::size_t(layout.height));
    for (std::size_t row = 0; row < std::size_t(layout.height); ++row) {
        const std::size_t y = layout.topDown ? row : std::size_t(layout.height) - 1 - row;
        std::uint32_t* out = pixels.bits() + y * width;
        const std::uint8_t* bits = row < rows ? mask.data() + row * stride : nullptr;
        for (std::size_t x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
            const bool masked = bits != nullptr && (bits[x / 8] >> (7 - x % 8) & 1) != 0;
            out[x] = masked ? 0 : out[x] | kOpaque;
        }
    }
}

}  // namespace

Picture readIconBitmap(std::span<const std::uint8_t> dib) {
    const IconBitmapLayout icon = readIconBitmapLayout(dib);
    const BmpLayout& layout = icon.pixels;
    Surface pixels = Surface::unfilled(layout.width, layout.height);  // the decode writes every pixel
    decodeBmpPixels(dib, layout, pixels);
    // The alpha test reads decoded pixels, so it must follow the decode.
    if (hasOnlyOpaquePixels(layout) || !hasSomeAlpha(pixels))
        applyAndMask(dib.subspan(icon.maskOffset, icon.maskBytes), layout, pixels);
    return Picture(std::move(pixels));
}

}  // namespace lumbra
