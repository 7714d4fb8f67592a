/*
 * Turns both kinds of metafile bitmap into a Surface: the device-independent kind is passed to the
 * BMP reader as a file in memory, the device-dependent kind is checked and unpacked here. Input
 * that either refuses comes back as an empty optional.
 */
#include "formats/metafile/MetafileBitmap.h"

#include <vector>

#include "formats/BmpReader.h"
#include "formats/FormatError.h"
#include "formats/SizeGuard.h"

namespace lumbra::metafile {

// The reader takes files: a file header in front makes one. Its pixel offset of 0 points into the
// headers, which the reader takes to mean that the pixels follow the colours.
std::optional<Surface> decodeDib(std::span<const std::uint8_t> dib) {
    constexpr std::size_t kFileHeaderBytes = 14;
    std::vector<std::uint8_t> file(kFileHeaderBytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    file.insert(file.end(), dib.begin(), dib.end());
    try {
        return readBmp(file);
    } catch (const FormatError&) {
        return std::nullopt;
    } catch (const PictureTooLarge&) {
        return std::nullopt;
    }
}

std::optional<Surface> decodeDeviceBitmap(std::span<const std::uint8_t> bits, int width, int height,
                                          int rowBytes, int bitsPerPixel, std::uint32_t zero,
                                          std::uint32_t one) {
    if (width <= 0 || height <= 0 || !fitsSizeGuard(width, height)) return std::nullopt;
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return std::nullopt;
    // A row must hold all its pixels: ten 1-bit pixels don't fit in 1 byte but do in 2. This also
    // turns away a negative rowBytes before the unsigned product below.
    if (std::int64_t(rowBytes) * 8 < std::int64_t(width) * bitsPerPixel) return std::nullopt;
    if (std::uint64_t(rowBytes) * std::uint64_t(height) > bits.size()) return std::nullopt;
    Surface pixels(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bits.data() + std::size_t(y) * std::size_t(rowBytes);
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour;
            if (bitsPerPixel == 1) {
                // The highest bit is the leftmost pixel: x = 10 reads bit 5 of byte 1.
                colour = (row[x / 8] >> (7 - x % 8) & 1) ? one : zero;
            } else {
                const std::uint8_t* p = row + std::size_t(x) * std::size_t(bitsPerPixel / 8);
                // Bytes run blue, green, red; a fourth byte at 32 bits is ignored, as every pixel
                // is made opaque.
                colour = std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
            }
            pixels.setPixel(x, y, 0xFF000000u | colour);
        }
    }
    return pixels;
}

}  // namespace lumbra::metafile
